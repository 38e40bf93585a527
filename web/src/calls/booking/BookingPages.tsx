import type { Route } from '../../frame/router';
import { Booking } from './Booking';

/** The booking site as the router loads it on demand. */
export default function BookingPages({ route }: { route: Route }) {
  return <Booking route={route} />;
}
