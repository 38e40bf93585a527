import type { CSSProperties, DragEvent, ReactNode } from 'react';
import { translate } from '../i18n';
import { tasksSlot } from './gridItems';
import { useOpenPanes, usePinnedPanes } from './hooks';
import { maxGridPanes, paneSlots, splitTasksPane, tasksPaneKey } from './paneKeys';
import { usePaneLabel } from './usePaneLabel';
import './pickers.css';

export interface SlotDrop {
  onOver: (slot: number, event: DragEvent) => void;
  onDrop: (slot: number, event: DragEvent) => void;
  onLeave: () => void;
}

interface SlotMapProps {
  onPick?: (slot: number) => void;
  drop?: SlotDrop;
  over?: number | null;
}

/** One main slot more than the open main panes, at least 4 and at most 8. */
export function slotCount(mainOpen: number): number {
  return Math.min(maxGridPanes, Math.max(4, mainOpen + 1));
}

function OccupiedSlot({ paneKey, pinned }: { paneKey: string; pinned: boolean }) {
  const label = usePaneLabel(paneKey);
  return (
    <>
      <span className="slot-label">
        {label.icon ? <span className="slot-ico">{label.icon}</span> : null}
        <b className="ellipsis">{label.title}</b>
      </span>
      {pinned ? (
        <span className="slot-pin" role="img" aria-label={translate('grid.pinned')}>
          📌
        </span>
      ) : null}
    </>
  );
}

const freeLine = () => <span className="slot-line">{`＋ ${translate('grid.free')}`}</span>;

/** The grid's slots, the tasks column first: picked with a click, or dropped on while dragging. */
export function SlotMap({ onPick, drop, over = null }: SlotMapProps) {
  const open = useOpenPanes();
  const pinned = usePinnedPanes();
  const { main } = splitTasksPane(open);
  const n = slotCount(main.length);
  const columns = Math.ceil(n / 2);
  const wideMap = columns > 2;
  const mapStyle: CSSProperties | undefined = wideMap ? { gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr)) minmax(0, .62fr)` } : undefined;

  const slot = (number: number, classes: string[], disabled: boolean, title: string | undefined, style: CSSProperties | undefined, body: ReactNode) => {
    if (over === number) classes.push('is-over');
    const className = classes.join(' ');
    if (onPick) {
      return (
        <button key={number} type="button" className={className} style={style} title={title} disabled={disabled} data-slot={number} onClick={() => onPick(number)}>
          {body}
        </button>
      );
    }
    return (
      <div
        key={number}
        className={className}
        style={style}
        title={title}
        data-slot={number}
        onDragOver={drop ? (event) => drop.onOver(number, event) : undefined}
        onDrop={drop ? (event) => drop.onDrop(number, event) : undefined}
        onDragLeave={drop?.onLeave}
      >
        {body}
      </div>
    );
  };

  const tasksOpen = open.includes(tasksPaneKey);
  const tasksPinned = tasksOpen && pinned.has(tasksPaneKey);
  const tasksClasses = ['slot', 'slot-tall'];
  if (tasksOpen) tasksClasses.push('is-full');
  if (tasksPinned) tasksClasses.push('is-pinned');
  const tasksBody = (
    <>
      <b>{`☑ ${translate('nav.issues')}`}</b>
      {tasksPinned ? <span className="slot-line">{`📌 ${translate('grid.pinned')}`}</span> : tasksOpen ? null : freeLine()}
    </>
  );

  return (
    <div className="slot-map" style={mapStyle}>
      {slot(tasksSlot, tasksClasses, false, translate('grid.tasksSlot'), wideMap ? { gridColumn: columns + 1 } : undefined, tasksBody)}
      {paneSlots(open, n).map((key, i) => {
        const isPinned = key !== null && pinned.has(key);
        const classes = ['slot'];
        if (key !== null) classes.push('is-full');
        if (isPinned) classes.push('is-pinned');
        const body = (
          <>
            <span className="slot-num">{i + 1}</span>
            {key !== null ? <OccupiedSlot paneKey={key} pinned={isPinned} /> : freeLine()}
          </>
        );
        return slot(i, classes, isPinned, undefined, undefined, body);
      })}
    </div>
  );
}
