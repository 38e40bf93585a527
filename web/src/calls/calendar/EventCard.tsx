// The card of one event, as conversations show it for the message that announced it and as today's
// cards show it.
import type { ReactNode } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../../frame/i18n';
import { PersonAvatar, personById, useMinuteClock } from '../../frame/kit';
import { contextMenuOpener, showToast } from '../../frame/overlays';
import { isMeetingLink } from '../meetingLink';
import { useEvent } from './useEvent';
import { openEventDetail } from './eventOpeners';
import { EventPlace } from './EventPlace';
import { firstNameOf, isPast, myInvite, rsvpText, type ANSWERS } from './eventPeople';
import { RsvpButtons } from './RsvpButtons';
import { eventColors, eventTime, isAllDayEvent, longDay } from './eventRules';
import './calendar.css';

// The card's menu, with its outside calendars, is fetched when it first opens.
const loadEventMenu = () => import('./eventMenu');

export interface EventCardProps {
  eventId: string;
  /** Who announced the event: the card says "{first name} scheduled a meeting". */
  creatorId?: string | null;
  banner?: ReactNode;
  /** A state the caller gives the card, such as "today". */
  tone?: string;
  footer?: ReactNode;
}

const MAX_AVATARS = 5;

export function EventCard({ eventId, creatorId, banner, tone, footer }: EventCardProps) {
  useLanguage();
  useMinuteClock();
  const data = useClientStore((s) => s.data);
  const { event, failed } = useEvent(eventId);
  if (failed || !data) return null;
  if (!event) return <div className="event-card loading">…</div>;
  const cancelled = Boolean(event.cancelledAt);
  const past = isPast(event);
  const colors = eventColors(event.conversationId);
  const mine = myInvite(data, event);
  const invitees = event.invitees ?? [];
  const going = invitees.filter((i) => i.rsvp === 'yes').length;
  const starts = new Date(event.startsAt);
  const month = new Intl.DateTimeFormat(currentLocale(), { month: 'short' }).format(starts).replace(/\./g, '');
  const time = isAllDayEvent(event) ? translate('cal.allDay') : `${eventTime(event.startsAt)} – ${eventTime(event.endsAt)}`;
  const answer = (rsvp: (typeof ANSWERS)[number]) =>
    clientStore.rsvp(event.id, rsvp).catch((err: unknown) => showToast(errorText(err)));
  const classes = ['event-card', cancelled ? 'cancelled' : '', past ? 'past' : '', tone ?? ''].filter(Boolean).join(' ');
  return (
    <div
      className={classes}
      data-event-id={event.id}
      style={{ borderLeftColor: colors.fg }}
      onContextMenu={contextMenuOpener(() => loadEventMenu().then((menu) => menu.eventMenuItems(event)))}
    >
      {banner ? <div className="event-card-banner">{banner}</div> : null}
      <div className="small muted">
        {`📅 ${translate('cal.card', { name: firstNameOf(data, creatorId ?? event.organizerId) })}${cancelled ? ` · ${translate('cal.cancelled')}` : ''}`}
      </div>
      <div className="row event-card-main">
        <div className="event-date-block" style={{ background: colors.bg, color: colors.fg }}>
          <span className="event-date-month">{month}</span>
          <span className="event-date-day">{starts.getDate()}</span>
        </div>
        <div className="grow">
          <button type="button" className="link-btn event-card-title" onClick={() => openEventDetail(event.id)}>
            {event.title}
          </button>
          <div className="small">{`${longDay(event.startsAt)} · ${time}`}</div>
          <EventPlace location={event.location} join={isMeetingLink} icon="📹 " />
        </div>
      </div>
      {invitees.length > 0 ? (
        <div className="row event-card-people">
          {invitees.slice(0, MAX_AVATARS).map((i) => {
            const person = personById(data, i.userId);
            return (
              <span key={i.userId} title={`${person?.name ?? translate('common.participant')} · ${rsvpText(i.rsvp)}`}>
                <PersonAvatar person={person} size={22} />
              </span>
            );
          })}
          <span className="small muted">{translate('cal.cardGoing', { n: going, total: invitees.length })}</span>
        </div>
      ) : null}
      {mine && !cancelled && !past ? <RsvpButtons current={mine.rsvp} onAnswer={(rsvp) => void answer(rsvp)} /> : null}
      {footer ? <div className="event-card-footer">{footer}</div> : null}
    </div>
  );
}
