import { translate } from '../i18n';

/** The card an empty grid shows: what the grid holds and how to fill it. */
export function GridEmpty() {
  return (
    <div className="grid-empty">
      <div className="grid-empty-card card">
        <svg className="grid-empty-glyph" viewBox="0 0 60 40" width="90" height="60" aria-hidden="true">
          <rect x="2" y="2" width="16" height="16" rx="3" />
          <rect x="22" y="2" width="16" height="16" rx="3" />
          <rect x="2" y="22" width="16" height="16" rx="3" />
          <rect x="22" y="22" width="16" height="16" rx="3" />
          <rect x="42" y="2" width="16" height="36" rx="3" />
        </svg>
        <h2>{translate('grid.emptyTitle')}</h2>
        <p>{translate('grid.emptyBody')}</p>
        <ul>
          <li>
            <b>{translate('grid.toChat')}</b> {translate('grid.toChatHow')}
          </li>
          <li>
            <b>{translate('grid.toSlot')}</b> {translate('grid.toSlotHow')}
          </li>
          <li>
            <b>{translate('nav.issues')}</b> {translate('grid.tasksColHow')}
          </li>
        </ul>
      </div>
    </div>
  );
}
