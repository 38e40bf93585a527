import { translate } from '../../frame/i18n';
import type { RouteName } from '../../frame/router';
import { GridWorkspace } from './GridWorkspace';
import { useGridSideOpen, useWideScreen } from '../../frame/grid/hooks';

/** Whether the grid shows beside the page: its toggle is on, the window wide, and the page mail or WhatsApp. */
export function useGridSideShown(route: RouteName): boolean {
  const open = useGridSideOpen();
  const wide = useWideScreen();
  return open && wide && (route === 'whatsapp' || route === 'mail');
}

export function GridSide() {
  return (
    <aside className="grid-side" aria-label={translate('nav.grid')}>
      <GridWorkspace id={null} side />
    </aside>
  );
}
