// Creating and editing an event. Dates and times are edited as the wall clock of the event's zone, so an
// event planned in another zone keeps its own hours on this device.
import { useMemo, useState } from 'react';
import type { Bootstrap, CalendarEvent } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { conversationTitle, personById, postableConversations } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { deviceZone, eventWhenText, timeZoneChoices, zonedDateTime, zonedParts } from './eventRules';
import './calendar.css';

export interface EventEditorOptions {
  conversationId?: string;
  /** The message the meeting was made from. */
  originMessageId?: string | null;
  defaultTitle?: string;
  event?: CalendarEvent;
  defaultStart?: Date;
}

const HOUR_MS = 3_600_000;
const DAY_MS = 86_400_000;

function tomorrowAtTen(): Date {
  const at = new Date(Date.now() + DAY_MS);
  at.setHours(10, 0, 0, 0);
  return at;
}

/** The human members of a conversation, in its member order. */
export function humanMemberIds(data: Bootstrap, conversationId: string): string[] {
  const conversation = data.conversations.find((c) => c.id === conversationId);
  return (conversation?.memberIds ?? []).filter((id) => (personById(data, id)?.kind ?? 'human') === 'human');
}

/** The end is on the start's date unless it is not after the start: then the meeting crosses midnight. */
export function eventSpan(date: string, startTime: string, endTime: string, zone: string): { startsAt: string; endsAt: string } {
  const start = zonedDateTime(date, startTime, zone);
  let end = zonedDateTime(date, endTime, zone);
  if (end.getTime() <= start.getTime()) {
    const next = new Date(`${date}T00:00:00Z`);
    next.setUTCDate(next.getUTCDate() + 1);
    end = zonedDateTime(next.toISOString().slice(0, 10), endTime, zone);
  }
  return { startsAt: start.toISOString(), endsAt: end.toISOString() };
}

export function EventEditor({ options, onClose }: { options: EventEditorOptions; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const editing = options.event ?? null;
  const postable = useMemo(() => (data ? postableConversations(data) : []), [data]);
  const [zone, setZone] = useState(() => editing?.timezone || deviceZone());
  const [fields] = useState(() => {
    const start = editing ? new Date(editing.startsAt) : (options.defaultStart ?? tomorrowAtTen());
    const end = editing ? new Date(editing.endsAt) : new Date(start.getTime() + HOUR_MS);
    const from = zonedParts(zone, start);
    return { date: from.date, start: from.time, end: zonedParts(zone, end).time };
  });
  const [conversationId, setConversationId] = useState(
    () => editing?.conversationId ?? options.conversationId ?? postable[0]?.id ?? '',
  );
  const [title, setTitle] = useState(editing?.title ?? options.defaultTitle ?? '');
  const [date, setDate] = useState(fields.date);
  const [startTime, setStartTime] = useState(fields.start);
  const [endTime, setEndTime] = useState(fields.end);
  const [location, setLocation] = useState(editing?.location ?? '');
  const [description, setDescription] = useState(editing?.description ?? '');
  const [chosen, setChosen] = useState<string[] | null>(() => (editing ? (editing.invitees ?? []).map((i) => i.userId) : null));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  if (!data) return null;
  const members = conversationId ? humanMemberIds(data, conversationId) : [];
  const invitees = chosen ?? members;
  const trimmedTitle = title.trim();
  const titleOk = trimmedTitle.length >= 2 && trimmedTitle.length <= 200;
  const zones = timeZoneChoices();
  if (!zones.some((z) => z.zone === zone)) zones.push({ zone, label: zone.replace(/_/g, ' ') });
  const workspaceName = (id: string | null | undefined) =>
    (data.workspaces ?? []).find((w) => w.id === id)?.name ?? translate('cal.chatsSection');

  const toggle = (id: string) => setChosen(invitees.includes(id) ? invitees.filter((x) => x !== id) : [...invitees, id]);

  const save = async () => {
    if (!titleOk || !conversationId || !date || !startTime || !endTime) return;
    setSaving(true);
    setError('');
    const span = eventSpan(date, startTime, endTime, zone);
    const body = {
      title: trimmedTitle,
      description: description.trim() ? description : null,
      location: location.trim() ? location.trim() : null,
      ...span,
      timezone: zone,
      inviteeIds: invitees,
    };
    try {
      const saved = editing
        ? await clientStore.updateEvent(editing.id, body)
        : await clientStore.createEvent(conversationId, { ...body, originMessageId: options.originMessageId ?? null });
      showToast(`${saved.title} · ${eventWhenText(saved)}`);
      onClose();
    } catch (err) {
      setError(errorText(err));
      setSaving(false);
    }
  };

  return (
    <Modal title={translate(editing ? 'cal.editTitle' : 'cal.newTitle')} onClose={onClose}>
      <form
        className="event-editor stack"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        {!editing ? (
          <label className="field">
            <span>{translate('cal.conversation')}</span>
            <select
              value={conversationId}
              onChange={(event) => {
                setConversationId(event.target.value);
                setChosen(null);
              }}
            >
              {postable.map((c) => (
                <option key={c.id} value={c.id}>{`${conversationTitle(data, c)} · ${workspaceName(c.workspaceId)}`}</option>
              ))}
            </select>
          </label>
        ) : null}
        <label className="field">
          <span>{translate('cal.titleLabel')}</span>
          <input autoFocus value={title} maxLength={200} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <div className="row event-editor-when">
          <label className="field">
            <span>{translate('cal.date')}</span>
            <input type="date" value={date} onChange={(event) => setDate(event.target.value)} />
          </label>
          <label className="field">
            <span>{translate('cal.starts')}</span>
            <input type="time" value={startTime} onChange={(event) => setStartTime(event.target.value)} />
          </label>
          <label className="field">
            <span>{translate('cal.ends')}</span>
            <input type="time" value={endTime} onChange={(event) => setEndTime(event.target.value)} />
          </label>
        </div>
        <label className="field">
          <span>{translate('cal.zone')}</span>
          <select value={zone} onChange={(event) => setZone(event.target.value)}>
            {zones.map((z) => (
              <option key={z.zone} value={z.zone}>
                {z.label}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{translate('cal.location')}</span>
          <input value={location} maxLength={500} placeholder={translate('cal.locationPh')} onChange={(event) => setLocation(event.target.value)} />
        </label>
        <fieldset className="event-invitees">
          <legend>{`${translate('cal.invitees')} · ${invitees.length}`}</legend>
          {members.map((id) => (
            <label key={id} className="row">
              <input type="checkbox" checked={invitees.includes(id)} disabled={id === data.me.id} onChange={() => toggle(id)} />
              <span>{personById(data, id)?.name ?? translate('common.participant')}</span>
            </label>
          ))}
        </fieldset>
        <label className="field">
          <span>{translate('cal.notes')}</span>
          <textarea value={description} rows={3} onChange={(event) => setDescription(event.target.value)} />
        </label>
        {error ? <p className="error" role="alert">{error}</p> : null}
        <div className="row end">
          <button type="submit" className="btn primary" disabled={saving || !conversationId || !titleOk}>
            {translate(editing ? 'cal.save' : 'cal.create')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
