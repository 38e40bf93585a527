import type { CalendarEvent } from '../../core/entities';
import { contextMenuOpener } from '../../frame/overlays';
import { openEventDetail } from '../calendar/eventOpeners';
import { eventMenuItems } from '../calendar/eventMenu';
import { eventColors } from '../calendar/eventRules';

/** A one-line event in its conversation's colours: the all-day row and the month's cells. */
export function EventChip({ event, text }: { event: CalendarEvent; text: string }) {
  const { bg, fg } = eventColors(event.conversationId);
  return (
    <button
      type="button"
      className={event.cancelledAt ? 'cal-chipbox cancelled' : 'cal-chipbox'}
      data-event-id={event.id}
      style={{ background: bg, color: fg }}
      onClick={() => openEventDetail(event.id)}
      // A double click on a chip opens it, not a new meeting in its cell.
      onDoubleClick={(e) => e.stopPropagation()}
      onContextMenu={contextMenuOpener(() => eventMenuItems(event))}
    >
      {text}
    </button>
  );
}
