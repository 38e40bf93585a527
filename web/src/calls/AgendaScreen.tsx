// The calendar: the meetings of all my conversations by day, week or month, with a legend that hides
// conversations and a time grid that lays overlapping meetings side by side.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { Bootstrap, CalendarEvent } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { readKey, writeKey } from '../frame/kit';
import { PageQuickActions } from '../frame/extensions';
import { EventRow } from './calendar/EventLists';
import { openEventEditor } from './calendar/eventOpeners';
import { isAllDayEvent } from './calendar/eventRules';
import { CalendarLegend } from './agenda/CalendarLegend';
import { MonthGrid } from './agenda/MonthGrid';
import { TimeGrid } from './agenda/TimeGrid';
import { LinksPanel } from './LinksPanel';
import {
  HIDDEN_KEY, VIEW_KEY, addDays, hourWindow, midnightOf, movedAnchor, parseHidden, parseView, viewRange, type CalendarView,
} from './agenda/agendaLayout';
import { fullDate, monthText, shortDate, weekStartText } from './agenda/agendaTexts';
import './agenda/agenda.css';

const NARROW = '(max-width: 860px)';
const VIEWS: CalendarView[] = ['day', 'week', 'month'];

function subscribeNarrow(onChange: () => void): () => void {
  if (typeof matchMedia !== 'function') return () => undefined;
  const query = matchMedia(NARROW);
  query.addEventListener('change', onChange);
  return () => query.removeEventListener('change', onChange);
}
const isNarrow = () => typeof matchMedia === 'function' && matchMedia(NARROW).matches;

const byAllDayThenStart = (a: CalendarEvent, b: CalendarEvent) =>
  Number(isAllDayEvent(b)) - Number(isAllDayEvent(a)) || (a.startsAt < b.startsAt ? -1 : a.startsAt > b.startsAt ? 1 : 0);

/** Events of my conversations that overlap the range, all-day ones first, then by start. */
export function eventsInView(d: Bootstrap, events: Record<string, CalendarEvent>, from: Date, to: Date): CalendarEvent[] {
  const mine = new Set(d.conversations.map((c) => c.id));
  return Object.values(events)
    .filter((e) => mine.has(e.conversationId) && Date.parse(e.startsAt) < to.getTime() && Date.parse(e.endsAt) > from.getTime())
    .sort(byAllDayThenStart);
}

function heading(view: CalendarView, anchor: Date, from: Date): string {
  if (view === 'day') return fullDate(anchor);
  if (view === 'week') return translate('cal.week', { date: weekStartText(from) });
  return monthText(anchor);
}

const ARROWS: Record<CalendarView, [string, string]> = {
  day: ['cal.prevDay', 'cal.nextDay'],
  week: ['cal.prev', 'cal.next'],
  month: ['cal.prevMonth', 'cal.nextMonth'],
};

export function AgendaScreen() {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const events = useClientStore((s) => s.events);
  const narrow = useSyncExternalStore(subscribeNarrow, isNarrow);
  const [view, setView] = useState(() => parseView(readKey(VIEW_KEY)));
  const [anchor, setAnchor] = useState(() => midnightOf(new Date()));
  const [hidden, setHidden] = useState(() => parseHidden(readKey(HIDDEN_KEY)));
  const [failure, setFailure] = useState<string | null>(null);
  const range = useMemo(() => viewRange(view, anchor), [view, anchor]);
  const fromMs = range.from.getTime();
  const toMs = range.to.getTime();

  useEffect(() => {
    let live = true;
    setFailure(null);
    clientStore.loadEvents(new Date(fromMs).toISOString(), new Date(toMs).toISOString()).catch((error: unknown) => {
      if (live) setFailure(errorText(error));
    });
    return () => {
      live = false;
    };
  }, [fromMs, toMs]);

  if (!data) return null;
  const inView = eventsInView(data, events, range.from, range.to);
  const legendIds = [...new Set(inView.map((e) => e.conversationId))];
  const shown = inView.filter((e) => !hidden.includes(e.conversationId));
  const timed = shown.filter((e) => !isAllDayEvent(e));

  const chooseView = (next: CalendarView) => {
    setView(next);
    writeKey(VIEW_KEY, next);
  };
  const saveHidden = (next: string[]) => {
    setHidden(next);
    writeKey(HIDDEN_KEY, JSON.stringify(next));
  };
  const openDay = (day: Date) => {
    setAnchor(midnightOf(day));
    chooseView('day');
  };
  const newMeeting = () => {
    const start = new Date(view === 'day' ? anchor : range.from);
    start.setHours(10, 0, 0, 0);
    openEventEditor({ defaultStart: start });
  };
  const [prevKey, nextKey] = ARROWS[view];
  const emptyText = translate(view === 'day' ? 'cal.dayEmpty' : 'cal.empty');

  // The wide layouts keep their grid when empty: a double click on it still plans a meeting.
  let body;
  if (narrow) body = shown.length > 0 ? <DayList days={range.days} shown={shown} /> : null;
  else if (view === 'month') body = <MonthGrid days={range.days} anchor={anchor} shown={shown} onOpenDay={openDay} />;
  else body = <TimeGrid d={data} days={range.days} shown={shown} timed={timed} hours={hourWindow(range.days, shown)} />;

  return (
    <div className="page agenda-page">
      <div className="page-head">
        <h1>{translate('nav.agenda')}</h1>
        <div className="page-head-actions">
          <PageQuickActions />
          <button type="button" className="btn primary" onClick={newMeeting}>
            {translate('cal.new')}
          </button>
        </div>
      </div>
      <LinksPanel />
      <div className="cal-toolbar row">
        <div className="segmented" role="group">
          {VIEWS.map((v) => (
            <button key={v} type="button" className={v === view ? 'btn small active' : 'btn small'} aria-pressed={v === view} onClick={() => chooseView(v)}>
              {translate(`cal.v.${v}`)}
            </button>
          ))}
        </div>
        <h2 className="grow cal-heading">{heading(view, anchor, range.from)}</h2>
        <button type="button" className="btn small" onClick={() => setAnchor(midnightOf(new Date()))}>
          {translate('cal.today')}
        </button>
        <button type="button" className="btn small" aria-label={translate(prevKey)} title={translate(prevKey)} onClick={() => setAnchor(movedAnchor(view, anchor, -1))}>
          ‹
        </button>
        <button type="button" className="btn small" aria-label={translate(nextKey)} title={translate(nextKey)} onClick={() => setAnchor(movedAnchor(view, anchor, 1))}>
          ›
        </button>
      </div>
      {failure ? <p className="error" role="alert">{failure}</p> : null}
      <CalendarLegend
        d={data}
        ids={legendIds}
        hidden={hidden}
        onToggle={(id) => saveHidden(hidden.includes(id) ? hidden.filter((h) => h !== id) : [...hidden, id])}
        onShowAll={() => saveHidden([])}
      />
      {shown.length === 0 ? <p className="empty cal-empty">{emptyText}</p> : null}
      {body}
    </div>
  );
}

/** Narrow screens: the shown days that have meetings, each under its short date. */
function DayList({ days, shown }: { days: Date[]; shown: CalendarEvent[] }) {
  return (
    <div className="cal-daylist">
      {days.map((day) => {
        const next = addDays(day, 1).getTime();
        const list = shown.filter((e) => Date.parse(e.startsAt) < next && Date.parse(e.endsAt) > day.getTime());
        if (list.length === 0) return null;
        return (
          <section key={day.getTime()} className="cal-daylist-day">
            <h3>{shortDate(day)}</h3>
            {list.map((e) => (
              <EventRow key={e.id} ev={e} />
            ))}
          </section>
        );
      })}
    </div>
  );
}
