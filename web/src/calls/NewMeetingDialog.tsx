// A meeting on an outside provider, created with a join link and posted in the chat. The request is
// written down before it goes out and keeps its idempotency key until its outcome is known, so a
// crash, a closed tab or an unclear answer never makes a second meeting.
import { useEffect, useRef, useState } from 'react';
import { ApiError } from '../core/apiError';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, copyText } from '../frame/kit';
import { Modal, showToast } from '../frame/overlays';
import { connectionStatusText, meetingIcon, meetingAppName, startProviderConnection, type MeetingConnection } from './MeetingConnections';
import { deviceZone } from './calendar/eventRules';
import { getProviderAttempt, newIdempotencyKey, setProviderAttempt, type MeetingAttempt } from './meetingAttempts';
import './calendar/calendar.css';
import { localDateKey, localTimeKey } from '../core/calendarKeys';

export interface NewMeetingDialogProps {
  conversationId: string;
  scheduled?: boolean;
  onClose: () => void;
}

interface MeetingResult {
  status: string;
  joinUrl?: string;
  messageId?: string | null;
}

const DURATIONS = [15, 30, 45, 60];
const PAST_TOLERANCE_MS = 60_000;
const UNCERTAIN_CODES = new Set(['meeting_in_progress', 'meeting_pending', 'meeting_uncertain', 'idempotency_mismatch']);

/** Whether the service may have created the meeting although the request failed. */
export function isUncertainFailure(error: unknown): boolean {
  if (!(error instanceof ApiError)) return true;
  const details = error.details as { meetingId?: unknown } | null | undefined;
  if (details && typeof details === 'object' && details.meetingId) return true;
  return !error.status || error.status >= 500 || UNCERTAIN_CODES.has(error.code);
}


function nextHour(): Date {
  const at = new Date(Date.now() + 3_600_000);
  at.setMinutes(0, 0, 0);
  return at;
}

function StatusLine({ connection }: { connection: MeetingConnection }) {
  const status = connectionStatusText(connection);
  return <p className={`small meeting-status ${status.bad ? 'error' : 'muted'}`}>{status.text}</p>;
}

export function NewMeetingDialog({ conversationId, scheduled = false, onClose }: NewMeetingDialogProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const userId = data?.me.id ?? '';
  const conversation = data?.conversations.find((c) => c.id === conversationId);
  const [restored] = useState<{ attempt: MeetingAttempt | null; broken: boolean }>(() => {
    try {
      return { attempt: getProviderAttempt(localStorage, userId, conversationId), broken: false };
    } catch {
      return { attempt: null, broken: true };
    }
  });
  const first = restored.attempt;
  const firstStart = first?.startsAt ? new Date(first.startsAt) : nextHour();
  const [connections, setConnections] = useState<MeetingConnection[] | null>(null);
  const [provider, setProvider] = useState<string | null>(first?.provider ?? null);
  const [later, setLater] = useState(first ? first.startsAt !== null : scheduled);
  const [date, setDate] = useState(localDateKey(firstStart));
  const [time, setTime] = useState(localTimeKey(firstStart));
  const [duration, setDuration] = useState(first?.durationMin ?? 30);
  const [title, setTitle] = useState(
    () => first?.title ?? `${translate('meet.defaultTitle')} · ${data && conversation ? conversationTitle(data, conversation).trim() : ''}`,
  );
  const [key, setKey] = useState(() => first?.idempotencyKey ?? newIdempotencyKey());
  /** The attempt whose outcome is unknown: while it is held, the fields and the key stay as they are. */
  const [pending, setPending] = useState<MeetingAttempt | null>(first);
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState<{ attempt: MeetingAttempt; answer: MeetingResult } | null>(null);
  const identity = useRef(clientStore.getSessionIdentity());

  const loadConnections = () => {
    clientStore.meetingConnections().then(
      (answer) => setConnections(answer.connections as MeetingConnection[]),
      (err: unknown) => setError(errorText(err)),
    );
  };
  useEffect(loadConnections, []);
  useEffect(() => {
    if (!connections || provider) return;
    const usable = connections.find((c) => c.available && c.status === 'active') ?? connections.find((c) => c.available);
    if (usable) setProvider(usable.provider);
  }, [connections, provider]);

  if (!data) return null;
  const uncertain = pending !== null;
  const locked = creating || uncertain;
  /** Every change of what would be asked makes a new key, so a changed request is never taken for an earlier one. */
  const change = <T,>(set: (value: T) => void) => (value: T) => {
    set(value);
    if (!pending) setKey(newIdempotencyKey());
  };
  const chosen = connections?.find((c) => c.provider === provider) ?? null;
  const startAt = later ? new Date(`${date}T${time}`) : null;
  const startBad = startAt !== null && (Number.isNaN(startAt.getTime()) || startAt.getTime() < Date.now() - PAST_TOLERANCE_MS);
  const canCreate =
    !restored.broken && !creating && chosen?.status === 'active' && title.trim().length >= 2 && (uncertain || !startBad);

  const create = async () => {
    if (!canCreate || !chosen) return;
    const attempt: MeetingAttempt = pending ?? {
      provider: chosen.provider as MeetingAttempt['provider'],
      conversationId,
      idempotencyKey: key,
      title: title.trim() || translate('meet.defaultTitle'),
      startsAt: startAt ? startAt.toISOString() : null,
      durationMin: duration,
      timezone: deviceZone(),
      share: true,
    };
    setError('');
    try {
      setProviderAttempt(localStorage, userId, conversationId, attempt);
    } catch (err) {
      setError(errorText(err));
      return;
    }
    setCreating(true);
    const forget = () => {
      try {
        setProviderAttempt(localStorage, userId, conversationId, null);
      } catch {
        // The record became unreadable meanwhile: it keeps blocking new meetings until sign-out.
      }
    };
    try {
      const answer = (await clientStore.createMeeting(attempt)) as MeetingResult;
      if (answer.status !== 'created' || !answer.joinUrl) throw new ApiError(409, 'meeting_pending', translate('meet.uncertainHint'));
      forget();
      setPending(null);
      setResult({ attempt, answer });
    } catch (err) {
      if (clientStore.getSessionIdentity() !== identity.current || (err instanceof ApiError && err.code === 'session_changed')) return;
      if (isUncertainFailure(err)) {
        setPending(attempt);
      } else {
        forget();
        setPending(null);
        setKey(newIdempotencyKey());
      }
      setError(errorText(err));
      const code = err instanceof ApiError ? err.code : '';
      if (code === 'reconnect_required' || code === 'not_connected') loadConnections();
    } finally {
      setCreating(false);
    }
  };

  if (result) {
    const { attempt, answer } = result;
    const label = connections?.find((c) => c.provider === attempt.provider)?.label ?? meetingAppName(attempt.provider);
    const when = attempt.startsAt
      ? new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }).format(new Date(attempt.startsAt))
      : translate('meet.now');
    const url = answer.joinUrl ?? '';
    return (
      <Modal title={`📹 ${translate('meet.createdTitle')}`} onClose={onClose}>
        <div className="stack new-meeting-result">
          <p className="small muted">{`${label} · ${when}`}</p>
          <a href={url} target="_blank" rel="noopener noreferrer" className="meeting-url">
            {url}
          </a>
          <p className="small">{translate(answer.messageId ? 'meet.sharedHint' : 'meet.notSharedHint')}</p>
          <div className="row end">
            <button type="button" className="btn" onClick={() => void copyText(url).then(() => showToast(translate('toast.linkCopied')))}>
              {`⛓ ${translate('meet.copy')}`}
            </button>
            <a className="btn primary" href={url} target="_blank" rel="noopener noreferrer">
              {`↗ ${translate('meet.openIn', { app: meetingAppName(attempt.provider) })}`}
            </a>
          </div>
        </div>
      </Modal>
    );
  }

  return (
    <Modal title={later ? `📅 ${translate('meet.laterTitle')}` : `📹 ${translate('meet.nowTitle')}`} onClose={onClose}>
      <form
        className="new-meeting stack"
        onSubmit={(event) => {
          event.preventDefault();
          void create();
        }}
      >
        {restored.broken ? <p className="error" role="alert">{translate('meet.restoreError')}</p> : null}
        <div className="row meeting-chips" role="group" aria-label={translate('meet.provider')}>
          {(connections ?? []).map((c) => (
            <button
              key={c.provider}
              type="button"
              className={c.provider === provider ? 'btn small primary' : 'btn small'}
              aria-pressed={c.provider === provider}
              disabled={locked || !c.available}
              onClick={() => change(setProvider)(c.provider)}
            >
              {`${meetingIcon(c.provider)} ${c.label ?? meetingAppName(c.provider)}${c.available && c.status !== 'active' ? ` · ${translate('meet.notConnectedShort')}` : ''}`}
            </button>
          ))}
        </div>
        {connections && !connections.some((c) => c.available) ? <p className="muted">{translate('meet.noneAvailable')}</p> : null}
        {chosen ? <StatusLine connection={chosen} /> : null}
        {chosen && chosen.available && chosen.status !== 'active' ? (
          <div className="stack">
            <p className="small muted">{translate('meet.scopeHint')}</p>
            <button type="button" className="btn small" disabled={locked} onClick={() => void startProviderConnection(chosen.provider)}>
              {chosen.status === 'reconnect' ? translate('meet.reconnect') : translate('meet.connectTo', { name: chosen.label ?? meetingAppName(chosen.provider) })}
            </button>
          </div>
        ) : null}
        <div className="row meeting-chips" role="group" aria-label={translate('meet.when')}>
          <button type="button" className={later ? 'btn small' : 'btn small primary'} aria-pressed={!later} disabled={locked} onClick={() => change(setLater)(false)}>
            {translate('meet.now')}
          </button>
          <button type="button" className={later ? 'btn small primary' : 'btn small'} aria-pressed={later} disabled={locked} onClick={() => change(setLater)(true)}>
            {`📅 ${translate('meet.later')}`}
          </button>
        </div>
        {later ? (
          <>
            <div className="row">
              <label className="field">
                <span>{translate('cal.date')}</span>
                <input type="date" value={date} disabled={locked} onChange={(event) => change(setDate)(event.target.value)} />
              </label>
              <label className="field">
                <span>{translate('cal.starts')}</span>
                <input type="time" step={300} value={time} disabled={locked} onChange={(event) => change(setTime)(event.target.value)} />
              </label>
            </div>
            <div className="row meeting-chips" role="group" aria-label={translate('meet.duration')}>
              {DURATIONS.map((n) => (
                <button key={n} type="button" className={n === duration ? 'btn small primary' : 'btn small'} aria-pressed={n === duration} disabled={locked} onClick={() => change(setDuration)(n)}>
                  {`${n} min`}
                </button>
              ))}
            </div>
            {startBad ? <p className="small error">{translate('sched.future')}</p> : null}
          </>
        ) : null}
        <label className="field">
          <span>{translate('meet.title')}</span>
          <input value={title} maxLength={200} disabled={locked} onChange={(event) => change(setTitle)(event.target.value)} />
        </label>
        {uncertain ? <p className="small notice">{translate('meet.uncertainHint')}</p> : null}
        {error ? <p className="error" role="alert">{error}</p> : null}
        <div className="row end">
          <button type="submit" className="btn primary" disabled={!canCreate}>
            {creating ? translate('meet.creating') : uncertain ? translate('meet.retrySame') : `📹 ${translate('meet.createShare')}`}
          </button>
        </div>
      </form>
    </Modal>
  );
}
