import { lazy, Suspense } from 'react';
import type { Route } from '../frame/router';

const BookingPages = lazy(() => import('./booking/BookingPages'));

/** The public booking pages, loaded when first opened; nothing shows while they load. */
export function BookingLazy({ route }: { route: Route }) {
  return (
    <Suspense fallback={null}>
      <BookingPages route={route} />
    </Suspense>
  );
}
