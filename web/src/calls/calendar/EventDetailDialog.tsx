// One event in full: when, where, who answered, my answer, outside calendars, comments, and the
// organizer's edit and cancel.
import { useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { PersonAvatar, conversationTitle, personById } from '../../frame/kit';
import { Modal, openOverlay } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { EventComments } from './EventComments';
import { EventEditor } from './EventEditor';
import { EventPlace } from './EventPlace';
import { canManageEvent, canPostIn, myInvite, rsvpMark, rsvpText } from './eventPeople';
import { RsvpButtons } from './RsvpButtons';
import { deviceZone, eventTime, eventWhenText } from './eventRules';
import { downloadEventIcs, googleCalendarUrl, outlookCalendarUrl } from './outsideCalendars';
import { useEvent } from './useEvent';

export function EventDetailDialog({ id, onClose }: { id: string; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const { event, failed } = useEvent(id);
  const [error, setError] = useState('');
  if (!data) return null;
  if (!event) {
    return (
      <Modal title={translate('nav.agenda')} onClose={onClose}>
        {failed ? <p className="error" role="alert">{failed}</p> : <p className="muted">{translate('common.loading')}</p>}
      </Modal>
    );
  }
  const cancelled = Boolean(event.cancelledAt);
  const manage = canManageEvent(data, event) && !cancelled;
  const mine = myInvite(data, event);
  const conversation = data.conversations.find((c) => c.id === event.conversationId);
  const zone = event.timezone;
  const attempt = (work: () => Promise<unknown>) => {
    setError('');
    work().catch((err: unknown) => setError(errorText(err)));
  };
  const cancel = () => {
    if (!window.confirm(translate('cal.cancelConfirm'))) return;
    attempt(() => clientStore.cancelEvent(event.id));
  };
  return (
    <Modal title={event.title} onClose={onClose}>
      <div className="event-detail stack">
        {cancelled ? <p className="notice error">{translate('cal.cancelled')}</p> : null}
        <p className="event-when">{eventWhenText(event)}</p>
        {zone && zone !== deviceZone() ? (
          <p className="small muted event-zone">
            {`${translate('cal.eventTz')}: ${eventTime(event.startsAt, zone)}–${eventTime(event.endsAt, zone)} (${zone.replace(/_/g, ' ')})`}
          </p>
        ) : null}
        <p className="small muted">
          {`${conversation ? conversationTitle(data, conversation) : ''} · ${translate('cal.organizer', { name: personById(data, event.organizerId)?.name ?? translate('common.participant') })}`}
        </p>
        <EventPlace location={event.location} />
        {event.description ? <p className="event-description">{event.description}</p> : null}
        {mine && !cancelled ? <RsvpButtons current={mine.rsvp} onAnswer={(answer) => attempt(() => clientStore.rsvp(event.id, answer))} /> : null}
        <ul className="event-invitee-list">
          {(event.invitees ?? []).map((invitee) => {
            const person = personById(data, invitee.userId);
            return (
              <li key={invitee.userId} className="row">
                <PersonAvatar person={person} size={22} />
                <span className="grow">{person?.name ?? translate('common.participant')}</span>
                <span title={rsvpText(invitee.rsvp)}>{rsvpMark(invitee.rsvp)}</span>
              </li>
            );
          })}
        </ul>
        <p className="small event-add-to">
          {`${translate('cal.addTo')}: `}
          <a href={googleCalendarUrl(event)} target="_blank" rel="noopener noreferrer">
            {translate('cal.addGoogle')}
          </a>
          {' · '}
          <a href={outlookCalendarUrl(event)} target="_blank" rel="noopener noreferrer">
            {translate('cal.addOutlook')}
          </a>
          {' · '}
          <button type="button" className="link-btn" onClick={() => downloadEventIcs(event)}>
            {translate('cal.ics')}
          </button>
        </p>
        <EventComments ev={event} canPost={canPostIn(data, event.conversationId)} />
        {error ? <p className="error" role="alert">{error}</p> : null}
        <div className="row end">
          <button
            type="button"
            className="btn"
            onClick={() => {
              onClose();
              navigate(`/c/${event.conversationId}`);
            }}
          >
            {translate('cal.openChat')}
          </button>
          {manage ? (
            <>
              <button
                type="button"
                className="btn"
                onClick={() => {
                  onClose();
                  openOverlay((closeEditor) => <EventEditor options={{ event }} onClose={closeEditor} />);
                }}
              >
                {translate('cal.edit')}
              </button>
              <button type="button" className="btn danger" onClick={cancel}>
                {translate('cal.cancel')}
              </button>
            </>
          ) : null}
        </div>
      </div>
    </Modal>
  );
}
