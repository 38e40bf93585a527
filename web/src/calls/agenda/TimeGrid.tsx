// The week and day views on wide screens: an hour column and one column per day, with the all-day row
// above and the timed meetings laid side by side where their boxes overlap.
import type { MouseEvent } from 'react';
import type { Bootstrap, CalendarEvent } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { contextMenuOpener } from '../../frame/overlays';
import { openEventDetail, openEventEditor } from '../calendar/eventOpeners';
import { eventMenuItems } from '../calendar/eventMenu';
import { eventColors, isAllDayEvent } from '../calendar/eventRules';
import { isMeetingLink } from '../meetingLink';
import { DAY_COLUMN_WIDTH, HOUR_HEIGHT, HOUR_LABEL_WIDTH, addDays, layoutDayColumn, midnightOf, minuteText, type LayoutItem } from './agendaLayout';
import { shortDate, shortDayTime } from './agendaTexts';
import { EventChip } from './EventChip';

const BODY_EXTRA = 28;

export interface TimeGridProps {
  d: Bootstrap;
  days: Date[];
  shown: CalendarEvent[];
  timed: CalendarEvent[];
  hours: { start: number; end: number };
}

const overlapsDay = (event: CalendarEvent, day: Date) =>
  Date.parse(event.startsAt) < addDays(day, 1).getTime() && Date.parse(event.endsAt) > day.getTime();

function EventBox({ d, item }: { d: Bootstrap; item: LayoutItem }) {
  const { event } = item;
  const colors = eventColors(event.conversationId);
  const conversation = d.conversations.find((c) => c.id === event.conversationId);
  const chat = conversation ? conversationTitle(d, conversation) : '';
  const span = `${shortDayTime(new Date(event.startsAt))} – ${shortDayTime(new Date(event.endsAt))}`;
  const label = [event.title, span, chat].filter(Boolean).join(' · ');
  const classes = ['cal-box', item.compact ? 'compact' : '', event.cancelledAt ? 'cancelled' : ''].filter(Boolean).join(' ');
  const times = `${minuteText(item.startMinute)}–${minuteText(item.endMinute)}`;
  return (
    <button
      type="button"
      className={classes}
      data-event-id={event.id}
      title={label}
      aria-label={label}
      style={{
        top: item.top,
        height: item.height,
        left: `${(item.column / item.columns) * 100}%`,
        width: `calc(${100 / item.columns}% - 4px)`,
        background: colors.bg,
        color: colors.fg,
      }}
      onClick={() => openEventDetail(event.id)}
      onDoubleClick={(e) => e.stopPropagation()}
      onContextMenu={contextMenuOpener(() => eventMenuItems(event))}
    >
      <b className="cal-box-title">
        {`${item.continuesBefore ? '↥ ' : ''}${isMeetingLink(event.location) ? '📹 ' : ''}${event.title}${item.continuesAfter ? ' ↧' : ''}`}
      </b>
      <span className="cal-box-time">{item.compact || !chat ? times : `${times} · ${chat}`}</span>
    </button>
  );
}

export function TimeGrid({ d, days, shown, timed, hours }: TimeGridProps) {
  const columns = days.map((day) => layoutDayColumn(timed, day, hours.start));
  const widths = columns.map((items) => DAY_COLUMN_WIDTH * Math.max(1, ...items.map((i) => i.columns)));
  const template = `${HOUR_LABEL_WIDTH}px ${widths.map((w) => `minmax(${w}px, 1fr)`).join(' ')}`;
  const minWidth = HOUR_LABEL_WIDTH + widths.reduce((a, b) => a + b, 0);
  const allDay = shown.filter(isAllDayEvent);
  const today = midnightOf(new Date()).getTime();
  const height = (hours.end - hours.start) * HOUR_HEIGHT + BODY_EXTRA;
  const hourList = Array.from({ length: hours.end - hours.start }, (_, i) => hours.start + i);
  const newAt = (day: Date) => (e: MouseEvent<HTMLDivElement>) => {
    const offset = e.clientY - e.currentTarget.getBoundingClientRect().top;
    const start = new Date(day);
    start.setHours(hours.start + Math.floor(offset / HOUR_HEIGHT), 0, 0, 0);
    openEventEditor({ defaultStart: start });
  };
  return (
    <div className="cal-grid-scroll">
      <div className="cal-grid" style={{ gridTemplateColumns: template, minWidth }}>
        <div className="cal-grid-corner" />
        {days.map((day) => (
          <div key={day.getTime()} className={day.getTime() === today ? 'cal-grid-head today' : 'cal-grid-head'}>
            {shortDate(day)}
          </div>
        ))}
        {allDay.length > 0 ? (
          <>
            <div className="cal-grid-allday-label small muted">{translate('cal.allDay')}</div>
            {days.map((day) => (
              <div key={day.getTime()} className="cal-grid-allday">
                {allDay.filter((e) => overlapsDay(e, day)).map((e) => (
                  <EventChip key={e.id} event={e} text={e.title} />
                ))}
              </div>
            ))}
          </>
        ) : null}
        <div className="cal-hours" style={{ height }}>
          {hourList.map((h) => (
            <span key={h} className="cal-hour small muted" style={{ top: (h - hours.start) * HOUR_HEIGHT }}>
              {minuteText(h * 60)}
            </span>
          ))}
        </div>
        {days.map((day, i) => (
          <div
            key={day.getTime()}
            className="cal-day"
            data-day={shortDate(day)}
            style={{ height, backgroundSize: `100% ${HOUR_HEIGHT}px` }}
            onDoubleClick={newAt(day)}
          >
            {columns[i]!.map((item) => (
              <EventBox key={item.event.id} d={d} item={item} />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
