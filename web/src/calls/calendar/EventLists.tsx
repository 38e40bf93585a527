// Events as rows: one event, the next meetings of a conversation, and today's meetings of all mine.
import { useEffect } from 'react';
import type { CalendarEvent, Conversation } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { translate, useLanguage } from '../../frame/i18n';
import { conversationTitle, useMinuteClock } from '../../frame/kit';
import { contextMenuOpener } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { openEventDetail, openEventEditor } from './eventOpeners';
import { eventMenuItems } from './eventMenu';
import { myInvite, rsvpMark, rsvpText } from './eventPeople';
import { eventColors, eventTimeLabel, shortDay } from './eventRules';
import { localDateKey } from '../../core/calendarKeys';
import './calendar.css';

const HOUR_MS = 3_600_000;
const SIXTY_DAYS_MS = 5_184_000_000;
const UPCOMING_MAX = 5;

const byStart = (a: CalendarEvent, b: CalendarEvent) => (a.startsAt < b.startsAt ? -1 : a.startsAt > b.startsAt ? 1 : 0);

export function EventRow({ ev, showConv = true }: { ev: CalendarEvent; showConv?: boolean }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const colors = eventColors(ev.conversationId);
  const cancelled = Boolean(ev.cancelledAt);
  const conversation = showConv ? data.conversations.find((c) => c.id === ev.conversationId) : undefined;
  const line = [conversation ? conversationTitle(data, conversation) : '', shortDay(ev.startsAt), cancelled ? translate('cal.cancelled') : '']
    .filter(Boolean)
    .join(' · ');
  const mine = myInvite(data, ev);
  return (
    <button
      type="button"
      className={cancelled ? 'card event-row cancelled' : 'card event-row'}
      data-event-id={ev.id}
      onClick={() => openEventDetail(ev.id)}
      onContextMenu={contextMenuOpener(() => eventMenuItems(ev))}
    >
      <span className="event-row-time" style={{ background: colors.bg, color: colors.fg }}>
        {eventTimeLabel(ev)}
      </span>
      <span className="grow event-row-text">
        <b>{ev.title}</b>
        <span className="small muted">{line}</span>
      </span>
      {mine ? <span title={rsvpText(mine.rsvp)}>{rsvpMark(mine.rsvp)}</span> : null}
    </button>
  );
}

export function UpcomingEvents({ conv }: { conv: Conversation }) {
  useLanguage();
  useMinuteClock();
  const events = useClientStore((s) => s.events);
  useEffect(() => {
    const now = Date.now();
    clientStore.loadEvents(new Date(now - HOUR_MS).toISOString(), new Date(now + SIXTY_DAYS_MS).toISOString(), conv.id).catch(() => undefined);
  }, [conv.id]);
  const now = Date.now();
  const upcoming = Object.values(events)
    .filter((e) => e.conversationId === conv.id && !e.cancelledAt && new Date(e.endsAt).getTime() > now)
    .sort(byStart)
    .slice(0, UPCOMING_MAX);
  return (
    <section className="upcoming-events">
      <div className="row">
        <h4 className="grow">{`${translate('cal.upcoming')} · ${upcoming.length}`}</h4>
        {conv.canPost ? (
          <button type="button" className="btn small" onClick={() => openEventEditor({ conversationId: conv.id })}>
            {translate('cal.new')}
          </button>
        ) : null}
      </div>
      {upcoming.length === 0 ? <p className="muted">{translate('cal.noUpcoming')}</p> : upcoming.map((e) => <EventRow key={e.id} ev={e} showConv={false} />)}
    </section>
  );
}

export function TodayEvents() {
  useLanguage();
  useMinuteClock();
  const events = useClientStore((s) => s.events);
  const data = useClientStore((s) => s.data);
  useEffect(() => {
    const midnight = new Date();
    midnight.setHours(0, 0, 0, 0);
    const next = new Date(midnight);
    next.setDate(next.getDate() + 1);
    clientStore.loadEvents(midnight.toISOString(), next.toISOString()).catch(() => undefined);
  }, []);
  if (!data) return null;
  const mineIds = new Set(data.conversations.map((c) => c.id));
  const today = localDateKey(new Date());
  const list = Object.values(events)
    .filter((e) => mineIds.has(e.conversationId) && localDateKey(new Date(e.startsAt)) === today)
    .sort(byStart);
  return (
    <section className="today-section today-events">
      <h2>
        {translate('cal.todayList')}{' '}
        <button type="button" className="btn small ghost" onClick={() => navigate('/agenda')}>
          {`${translate('nav.agenda')} ›`}
        </button>
      </h2>
      {list.length === 0 ? <p className="muted">{translate('cal.todayEmpty')}</p> : list.map((e) => <EventRow key={e.id} ev={e} />)}
    </section>
  );
}
