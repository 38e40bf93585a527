// The month view: six weeks of day cells with up to three meetings each.
import type { CalendarEvent } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { openEventEditor } from '../calendar/eventOpeners';
import { isAllDayEvent } from '../calendar/eventRules';
import { isMeetingLink } from '../meetingLink';
import { addDays, midnightOf } from './agendaLayout';
import { shortWeekday } from './agendaTexts';
import { EventChip } from './EventChip';
import { localTimeKey } from '../../core/calendarKeys';

const PER_CELL = 3;

const atTen = (day: Date) => {
  const start = new Date(day);
  start.setHours(10, 0, 0, 0);
  return start;
};

const timeOf = (iso: string) => {
  return localTimeKey(new Date(iso));
};

export function MonthGrid({ days, anchor, shown, onOpenDay }: { days: Date[]; anchor: Date; shown: CalendarEvent[]; onOpenDay: (day: Date) => void }) {
  const today = midnightOf(new Date()).getTime();
  return (
    <div className="cal-month">
      {days.slice(0, 7).map((day) => (
        <div key={`h${day.getDay()}`} className="cal-month-head small muted">
          {shortWeekday(day)}
        </div>
      ))}
      {days.map((day) => {
        const next = addDays(day, 1).getTime();
        const inDay = shown.filter((e) => Date.parse(e.startsAt) < next && Date.parse(e.endsAt) > day.getTime());
        const classes = ['cal-cell', day.getMonth() !== anchor.getMonth() ? 'outside' : '', day.getTime() === today ? 'today' : ''].filter(Boolean).join(' ');
        return (
          <div key={day.getTime()} className={classes} data-cell={day.getDate()} onDoubleClick={() => openEventEditor({ defaultStart: atTen(day) })}>
            <button type="button" className="cal-cell-day" onClick={() => onOpenDay(day)}>
              {day.getDate()}
            </button>
            {inDay.slice(0, PER_CELL).map((e) => (
              <EventChip key={e.id} event={e} text={`${isMeetingLink(e.location) ? '📹 ' : ''}${isAllDayEvent(e) ? '' : `${timeOf(e.startsAt)} `}${e.title}`} />
            ))}
            {inDay.length > PER_CELL ? (
              <button type="button" className="btn small ghost" onClick={() => onOpenDay(day)}>
                {translate('cal.more', { n: inDay.length - PER_CELL })}
              </button>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}
