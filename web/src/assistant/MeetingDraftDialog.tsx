// qx drafts a meeting from what the chat said; the user reviews it, finds free times in their calendars
// and books one. Nothing is booked before the confirmation, and the booking's key outlives a failure,
// so confirming again repeats the same booking instead of making a second one.
import { useEffect, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { translate, currentLocale, errorText, useLanguage } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';
import { browserZone, durationChoices, isEmailAddress, linkLabel, MOST_GUESTS, proposedWeek, searchRange, splitAddresses } from './draftRules';
import { BoldNames } from './BoldNames';
import './drafts.css';
import { twoDigits } from '../core/calendarKeys';

export interface MeetingDraftDialogProps {
  /** The side panel's source: "c:<conversation>" or "wa:<account>:<chat>". */
  source: string;
  messageIds: string[];
  onClose: () => void;
}

interface MeetingDraft {
  title: string;
  durationMin: number;
  attendeeEmails: string[];
  description: string;
  invitees: { id: string; name: string }[];
  missingPeople: string[];
  links: string[];
}

interface Slot {
  startsAt: string;
  endsAt: string;
  [field: string]: unknown;
}

interface FreeSlots {
  status: string;
  provider?: string;
  checkedAt?: string;
  slots: Slot[];
}

const hourLabel = (h: number) => `${twoDigits(h)}:00`;
const START_HOURS = Array.from({ length: 24 }, (_, h) => h);
const END_HOURS = Array.from({ length: 24 }, (_, h) => h + 1);

function HourField({ label, name, hours, value, onChange }: { label: string; name: string; hours: number[]; value: number; onChange: (hour: number) => void }) {
  return (
    <label className="field">
      <span>{label}</span>
      <select name={name} value={value} onChange={(event) => onChange(Number(event.target.value))}>
        {hours.map((h) => (
          <option key={h} value={h}>
            {hourLabel(h)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function MeetingDraftDialog({ source, messageIds, onClose }: MeetingDraftDialogProps) {
  useLanguage();
  const [zone] = useState(browserZone);
  const [week] = useState(() => proposedWeek(new Date()));
  const [draft, setDraft] = useState<MeetingDraft | 'loading' | null>('loading');
  const [title, setTitle] = useState('');
  const [guests, setGuests] = useState('');
  const [description, setDescription] = useState('');
  const [invitees, setInvitees] = useState<{ id: string; name: string }[]>([]);
  const [fromDay, setFromDay] = useState(week.from);
  const [toDay, setToDay] = useState(week.to);
  const [duration, setDuration] = useState(60);
  const [startHour, setStartHour] = useState(9);
  const [endHour, setEndHour] = useState(18);
  const [free, setFree] = useState<FreeSlots | null>(null);
  const [chosen, setChosen] = useState<Slot | null>(null);
  const [searching, setSearching] = useState(false);
  const [booking, setBooking] = useState(false);
  const [booked, setBooked] = useState(false);
  const [error, setError] = useState('');
  const [key, setKey] = useState(() => crypto.randomUUID());
  const open = useRef(true);
  const asked = useRef({ source, messageIds });
  const busy = useRef({ search: false, book: false });
  useEffect(
    () => () => {
      open.current = false;
    },
    [],
  );

  const format = (iso: string, parts: Intl.DateTimeFormatOptions) => new Intl.DateTimeFormat(currentLocale(), { ...parts, timeZone: zone }).format(new Date(iso));
  const startText = (slot: Slot) => format(slot.startsAt, { weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
  const timeText = (iso: string) => format(iso, { hour: '2-digit', minute: '2-digit' });

  const search = async (wanted: { fromDay: string; toDay: string; duration: number; startHour: number; endHour: number }) => {
    if (busy.current.search) return;
    setError('');
    setFree(null);
    setChosen(null);
    setBooked(false);
    const range = searchRange(wanted.fromDay, wanted.toDay, wanted.startHour, wanted.endHour);
    if ('error' in range) {
      setError(
        range.error === 'hours'
          ? translate('draft.endTimeMust')
          : translate('draft.chooseRangeUp'),
      );
      return;
    }
    busy.current.search = true;
    setSearching(true);
    try {
      const answer = await clientStore.request<FreeSlots>('/qx/calendar/slots', {
        method: 'POST',
        json: { ...asked.current, from: range.from, to: range.to, durationMin: wanted.duration, timezone: zone, startHour: wanted.startHour, endHour: wanted.endHour },
      });
      if (open.current) setFree({ ...answer, slots: Array.isArray(answer.slots) ? answer.slots : [] });
    } catch (err) {
      if (open.current) setError(errorText(err));
    } finally {
      busy.current.search = false;
      if (open.current) setSearching(false);
    }
  };

  useEffect(() => {
    // Asked once per opening, with what the dialog was opened for.
    clientStore.request<MeetingDraft>('/qx/meeting-draft', { method: 'POST', json: asked.current }).then(
      (answer) => {
        if (!open.current) return;
        const minutes = Number.isFinite(answer.durationMin) && answer.durationMin > 0 ? answer.durationMin : 60;
        setDraft(answer);
        setTitle((answer.title ?? '').slice(0, 200));
        setDuration(minutes);
        setGuests((answer.attendeeEmails ?? []).join(', '));
        setDescription(answer.description ?? '');
        setInvitees(answer.invitees ?? []);
        void search({ fromDay: week.from, toDay: week.to, duration: minutes, startHour: 9, endHour: 18 });
      },
      () => {
        if (open.current) setDraft(null);
      },
    );
  }, []);

  /** A change of what the free times were searched for makes them stale. */
  const reshape = <T,>(set: (value: T) => void) => (value: T) => {
    set(value);
    setFree(null);
    setChosen(null);
  };

  const book = async () => {
    if (busy.current.book || !chosen || !free?.provider || !title.trim()) return;
    const emails = splitAddresses(guests, false);
    if (emails.length > MOST_GUESTS || emails.some((address) => !isEmailAddress(address))) {
      setError(translate('draft.checkGuestEmail'));
      return;
    }
    busy.current.book = true;
    setBooking(true);
    setError('');
    try {
      await clientStore.request('/qx/calendar/confirm', {
        method: 'POST',
        json: {
          source: asked.current.source,
          messageIds: asked.current.messageIds,
          provider: free.provider,
          idempotencyKey: key,
          title: title.trim(),
          ...(description.trim() ? { description: description.trim() } : {}),
          attendeeEmails: emails,
          ...(invitees.length > 0 && asked.current.source.startsWith('c:') ? { inviteeIds: invitees.map((p) => p.id) } : {}),
          ...chosen,
          timezone: zone,
          shareToChat: false,
        },
      });
      if (open.current) setBooked(true);
    } catch (err) {
      if (open.current) setError(errorText(err));
    } finally {
      busy.current.book = false;
      if (open.current) setBooking(false);
    }
  };

  const ready = draft !== 'loading' && draft !== null ? draft : null;
  return (
    <Modal title={translate('draft.availabilityScheduling')} onClose={onClose}>
      <form
        className="qx-draft meeting-draft stack"
        onSubmit={(event) => {
          event.preventDefault();
          void search({ fromDay, toDay, duration, startHour, endHour });
        }}
      >
        <p className="small muted">
          {`${translate('draft.checksConnectedPrimary')} · ${zone}`}
        </p>
        {draft === 'loading' ? <p className="qx-draft-note">{`✨ ${translate('draft.qxPreparingMeeting')}`}</p> : null}
        {ready ? (
          <div className="qx-draft-note stack">
            <p>{`✨ ${translate('draft.qxPreparedChat')}`}</p>
            {ready.missingPeople?.length ? (
              <p className="qx-draft-missing">
                {`⚠ ${translate('draft.notFoundChat')}: `}
                <BoldNames names={ready.missingPeople} />
                {`. ${translate('draft.typeTheirEmail')}`}
              </p>
            ) : null}
            {ready.links?.length ? (
              <p className="qx-draft-links">
                {`🔗 ${translate('draft.linksDescription')}: `}
                {ready.links.map((url, i) => (
                  <span key={url}>
                    {i > 0 ? ' ' : ''}
                    {/^https?:\/\//i.test(url) ? (
                      <a href={url} target="_blank" rel="noopener noreferrer">
                        {linkLabel(url)}
                      </a>
                    ) : (
                      linkLabel(url)
                    )}
                  </span>
                ))}
              </p>
            ) : null}
          </div>
        ) : null}
        <label className="field">
          <span>{translate('draft.title')}</span>
          <input value={title} maxLength={200} onChange={(event) => setTitle(event.target.value)} />
        </label>
        {invitees.length > 0 ? (
          <div className="stack">
            <span className="small muted">{translate('draft.chatInvitedTolmur')}</span>
            <div className="row wrap qx-draft-invitees">
              {invitees.map((person) => (
                <span key={person.id} className="chip">
                  {person.name}
                  <button type="button" className="link-btn" aria-label={`× ${person.name}`} onClick={() => setInvitees((list) => list.filter((p) => p.id !== person.id))}>
                    ×
                  </button>
                </span>
              ))}
            </div>
          </div>
        ) : null}
        <label className="field">
          <span>{translate('draft.guestsCommaSeparated')}</span>
          <input value={guests} maxLength={2000} onChange={(event) => setGuests(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('draft.descriptionOptional')}</span>
          <textarea rows={3} value={description} maxLength={4000} onChange={(event) => setDescription(event.target.value)} />
        </label>
        <div className="row wrap">
          <label className="field">
            <span>{translate('draft.from')}</span>
            <input type="date" name="from" value={fromDay} onChange={(event) => reshape(setFromDay)(event.target.value)} />
          </label>
          <label className="field">
            <span>{translate('draft.until')}</span>
            <input type="date" name="to" value={toDay} onChange={(event) => reshape(setToDay)(event.target.value)} />
          </label>
          <label className="field">
            <span>{translate('draft.duration')}</span>
            <select name="duration" value={duration} onChange={(event) => reshape(setDuration)(Number(event.target.value))}>
              {durationChoices(duration).map((n) => (
                <option key={n} value={n}>{`${n} min`}</option>
              ))}
            </select>
          </label>
          <HourField label={translate('draft.eachDay')} name="startHour" hours={START_HOURS} value={startHour} onChange={reshape(setStartHour)} />
          <HourField label={translate('draft.until')} name="endHour" hours={END_HOURS} value={endHour} onChange={reshape(setEndHour)} />
        </div>
        <div className="row">
          <button type="submit" className="btn qx-draft-search" disabled={searching}>
            {searching ? translate('draft.checking') : translate('draft.findAvailableTimes')}
          </button>
        </div>
        {free && free.status === 'ready' ? (
          <div className="stack qx-draft-slots">
            <p className="small muted">{`${translate('draft.calendarChecked')}: ${free.checkedAt ? timeText(free.checkedAt) : ''}`}</p>
            {free.slots.length === 0 ? (
              <p className="muted">{translate('draft.noAvailableTimes')}</p>
            ) : (
              <div className="row wrap">
                {free.slots.map((slot) => (
                  <button
                    key={`${slot.startsAt} ${slot.endsAt}`}
                    type="button"
                    className={slot === chosen ? 'btn small primary' : 'btn small'}
                    aria-pressed={slot === chosen}
                    onClick={() => {
                      setChosen(slot);
                      setBooked(false);
                      setKey(crypto.randomUUID());
                    }}
                  >
                    {`${startText(slot)} – ${timeText(slot.endsAt)}`}
                  </button>
                ))}
              </div>
            )}
          </div>
        ) : null}
        {free && free.status !== 'ready' ? (
          <div className="stack qx-draft-unverified">
            <p className="small">
              {translate('draft.couldNotVerify')}
            </p>
            <div className="row">
              <button
                type="button"
                className="btn small"
                onClick={() => {
                  onClose();
                  navigate('/ajustes');
                }}
              >
                {translate('draft.checkConnection')}
              </button>
            </div>
          </div>
        ) : null}
        {chosen && !booked ? (
          <div className="qx-draft-card stack">
            <p>{`${startText(chosen)} · ${zone}`}</p>
            <p>
              {title.trim()
                ? [`«${title.trim()}» · ${duration} min`, invitees.map((p) => p.name).join(', '), guests.trim()].filter(Boolean).join(' · ')
                : translate('draft.typeTitleAbove')}
            </p>
            <div className="row end">
              <button type="button" className="btn primary" disabled={booking || !title.trim()} onClick={() => void book()}>
                {translate('draft.confirmSchedule')}
              </button>
            </div>
          </div>
        ) : null}
        {booked ? <p className="qx-draft-done">{`✓ ${translate('draft.meetingSavedCalendar')}`}</p> : null}
        {error ? (
          <p className="error" role="alert">
            {error}
          </p>
        ) : null}
      </form>
    </Modal>
  );
}
