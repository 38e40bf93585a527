import type { MouseEvent } from 'react';
import { translate } from '../i18n';
import { paneTargetOf, type GridDragItem } from './gridItems';
import { isWideScreen, useOpenPanes, usePinnedPanes, useWideScreen } from './hooks';
import { openSlotPicker } from './openSlotPicker';
import { togglePanePin } from './paneGridStore';
import './pickers.css';

type PinPayload = Extract<GridDragItem, { kind: 'chat' | 'mail' | 'wa' | 'section' }>;

/** Pins an item to the grid: an open pane in place, anything else through the slot picker. */
export function PinToGridButton({ payload, name, className }: { payload: PinPayload; name: string; className?: string }) {
  const wide = useWideScreen();
  const open = useOpenPanes();
  const pinnedSet = usePinnedPanes();
  const target = paneTargetOf(payload);
  if (!wide || !isWideScreen() || !target) return null;
  const isOpen = open.includes(target.key);
  const pinned = isOpen && pinnedSet.has(target.key);
  const onClick = (event: MouseEvent) => {
    event.stopPropagation();
    if (isOpen) togglePanePin(target.key);
    else openSlotPicker(payload, name);
  };
  const classes = ['pin-btn'];
  if (pinned) classes.push('is-on');
  if (className) classes.push(className);
  return (
    <button type="button" className={classes.join(' ')} aria-pressed={pinned} title={translate(pinned ? 'grid.unpin' : 'grid.pinHint')} draggable={false} onClick={onClick}>
      📌<span className="pin-lbl">{translate(pinned ? 'grid.pinned' : 'grid.pin')}</span>
    </button>
  );
}
