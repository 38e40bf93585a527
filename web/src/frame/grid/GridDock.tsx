import { translate } from '../i18n';
import { restoreAllPanes, restorePane } from './collapsedPanes';
import { activatePane } from './paneGridStore';

/** The bar of tucked-away panes: one chip each, a click brings its pane back. */
export function GridDock({
  keys,
  name,
  unread,
  tints,
}: {
  keys: readonly string[];
  name: (key: string) => string;
  unread: (key: string) => number;
  tints: Readonly<Record<string, string>>;
}) {
  return (
    <div className="grid-dock" role="toolbar" aria-label={translate('grid.tuckedAwayPanels')}>
      <span className="grid-dock-label small muted">
        {translate('grid.tuckedAway')}
        {' · '}
        {keys.length}
      </span>
      {keys.map((key) => {
        const count = unread(key);
        return (
          <button
            key={key}
            type="button"
            className="grid-dock-chip"
            data-pane={key}
            data-tint={tints[key]}
            title={translate('grid.showGrid')}
            onClick={() => {
              restorePane(key);
              activatePane(key);
            }}
          >
            <span className="ellipsis">{name(key)}</span>
            {count > 0 ? <span className="grid-dock-badge">{count > 99 ? '99+' : count}</span> : null}
            <span aria-hidden="true">▴</span>
          </button>
        );
      })}
      <button type="button" className="btn small ghost grid-dock-all" onClick={restoreAllPanes}>
        {'▴ '}
        {translate('grid.showAll')}
      </button>
    </div>
  );
}
