import type { ReactNode } from 'react';
import { translate } from '../i18n';
import { LayoutShapeMenu } from './LayoutShapeMenu';
import type { PaneFrame } from './paneFrame';

/** The controls of a pane's head, in the order every head shows them. */
export function PaneControls({ frame, extra }: { frame: PaneFrame; extra?: ReactNode }) {
  const sidebar = frame.presentation === 'sidebar';
  const onTint = frame.onTint;
  return (
    <div className="pane-head-actions">
      {extra}
      <LayoutShapeMenu size={frame.size} />
      {!sidebar && onTint ? (
        <button type="button" className="icon-btn" aria-label={translate('tint.title')} title={translate('tint.title')} onClick={(event) => onTint(event.currentTarget)}>
          🎨
        </button>
      ) : null}
      {!sidebar ? (
        <button
          type="button"
          className={`icon-btn pane-pin-control${frame.pinned ? ' on' : ''}`}
          aria-pressed={frame.pinned}
          aria-label={translate(frame.pinned ? 'grid.unpin' : 'grid.pin')}
          title={translate(frame.pinned ? 'grid.unpin' : 'grid.pin')}
          onClick={frame.onPin}
        >
          📌{frame.pinned ? <span className="pane-pin-word">{translate('grid.pinnedWord')}</span> : null}
        </button>
      ) : (
        <button type="button" className="btn small ghost" onClick={frame.onOnly}>
          {frame.expanded ? translate('grid.sidePanel') : translate('grid.expand')}
        </button>
      )}
      {!sidebar && frame.onCollapse ? (
        <button type="button" className="icon-btn pane-collapse" aria-label={translate('split.collapse')} title={translate('split.collapse')} onClick={frame.onCollapse}>
          ▁
        </button>
      ) : null}
      {!sidebar && frame.count > 1 ? (
        <button type="button" className="icon-btn pane-only" aria-label={translate('split.only')} title={translate('split.only')} onClick={frame.onOnly}>
          ⤢
        </button>
      ) : null}
      <button type="button" className="icon-btn pane-close" aria-label={translate('split.close')} title={translate('split.close')} onClick={frame.onClose}>
        ×
      </button>
    </div>
  );
}

/** The head of every typed pane: its icon, title and sub line, and the pane controls. */
export function PaneHead({ icon, title, sub, frame, extra }: { icon: ReactNode; title: string; sub?: string; frame: PaneFrame; extra?: ReactNode }) {
  return (
    <div className="pane-head">
      <span className="pane-ico">{icon}</span>
      <div className="pane-title">
        <b className="ellipsis">{title}</b>
        {sub ? <span className="small muted ellipsis">{sub}</span> : null}
      </div>
      <PaneControls frame={frame} extra={extra} />
    </div>
  );
}
