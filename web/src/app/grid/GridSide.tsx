import { Suspense } from 'react';
import { translate } from '../../frame/i18n';
import type { RouteName } from '../../frame/router';
import { useGridSideOpen, useWideScreen } from '../../frame/grid/hooks';
import { lazyScreen } from '../../frame/screens/lazyScreen';

// The workspace and its gestures load with the first grid shown, beside a page or as one.
const GridWorkspace = lazyScreen(() => import('./GridWorkspace'), 'GridWorkspace');

/** Whether the grid shows beside the page: its toggle is on, the window wide, and the page mail or WhatsApp. */
export function useGridSideShown(route: RouteName): boolean {
  const open = useGridSideOpen();
  const wide = useWideScreen();
  return open && wide && (route === 'whatsapp' || route === 'mail');
}

export function GridSide() {
  return (
    <aside className="grid-side" aria-label={translate('nav.grid')}>
      <Suspense fallback={null}>
        <GridWorkspace id={null} side />
      </Suspense>
    </aside>
  );
}
