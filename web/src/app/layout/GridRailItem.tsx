import { translate } from '../../frame/i18n';
import { currentPathname, navigate, type Route } from '../../frame/router';
import { useGridRevision, useOpenPanes } from '../../frame/grid/hooks';
import { setGridReturnPath } from '../../frame/grid/paneGridStore';
import { splitTasksPane } from '../../frame/grid/paneKeys';
import { GridGlyph } from '../../frame/grid/GridGlyph';
import { RailItem } from './RailItem';

/**
 * The rail's grid item: how many main panes are open (a plain number, which stays true past the four
 * panes the grid lays out before it scrolls), "+☑" with the tasks pane, and a pulse at every placement.
 */
export function GridRailItem({ route }: { route: Route }) {
  const open = useOpenPanes();
  const revision = useGridRevision();
  const { main, tasks } = splitTasksPane(open);
  const countText = `${main.length}${tasks ? '+☑' : ''}`;
  const label = translate('nav.grid');
  const onClick = () => {
    setGridReturnPath(route.name === 'grid' ? null : currentPathname());
    navigate('/cuadricula');
  };
  return (
    <RailItem
      icon={
        <span key={revision} className={revision > 0 ? 'glyph-pulse' : undefined}>
          <GridGlyph />
        </span>
      }
      label={label}
      on={route.name === 'grid'}
      count={open.length}
      countText={countText}
      ariaLabel={open.length > 0 ? `${label}, ${main.length}${tasks ? ` + ${translate('nav.issues')}` : ''}` : label}
      onClick={onClick}
    />
  );
}
