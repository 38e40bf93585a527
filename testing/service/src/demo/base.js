// What every layer of the demo shares: its people and chats by short name, fixed ids, and times
// counted from the moment the demo is laid, so that each run reads as the last days and the next ones.
import { ids } from '../directory.js';
import { state } from '../state.js';
import { storeTestAttachment } from '../routes/files.js';
import { conversationId, who } from './people-and-chats.js';

export { who };

/** The chats the layers write into, by the names their people know them by. */
export const chats = {
  bruno: ids.convDirect,
  ops: ids.convOps,
  puerto: ids.convPuerto,
  caribe: ids.convCaribe,
  lucia: conversationId(1),
  valentina: conversationId(3),
  camila: conversationId(5),
  paula: conversationId(7),
  flota: conversationId(10),
  compras: conversationId(11),
  anuncios: conversationId(12),
  cierre: conversationId(13),
  sistemas: conversationId(14),
  general: conversationId(15),
  turnos: conversationId(17),
  aduanas: conversationId(18),
};

/** A fixed id of the demo (a UUID): eight hex digits naming the kind of record, then its number. */
export const demoId = (kind, n) => `${kind}-0000-4000-8000-${String(n).padStart(12, '0')}`;

const pad = (n) => String(n).padStart(2, '0');

/** The demo's clock, read once per seeding: minutes before and after now, and days of the local calendar. */
export function demoClock(now = Date.now()) {
  const iso = (ms) => new Date(ms).toISOString();
  const day = (days) => {
    const d = new Date(now);
    d.setDate(d.getDate() + days);
    return d;
  };
  return {
    ago: (minutes) => iso(now - minutes * 60_000),
    later: (minutes) => iso(now + minutes * 60_000),
    /**
     * A meeting of `length` minutes starting `minutes` from now, kept on today's calendar: seeded close to
     * midnight it would start tomorrow and leave today's list empty, so it started `minutes` ago instead.
     */
    soon: (minutes, length) => {
      const ahead = now + minutes * 60_000;
      const starts = new Date(ahead).getDate() === new Date(now).getDate() ? ahead : now - minutes * 60_000;
      return [iso(starts), iso(starts + length * 60_000)];
    },
    /** The local date `days` from today, as YYYY-MM-DD. */
    date: (days) => {
      const d = day(days);
      return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    },
    /** The local time hour:minute of the day `days` from today. */
    at: (days, hour, minute = 0) => iso(day(days).setHours(hour, minute, 0, 0)),
  };
}

/** A file of the demo stored as if uploaded (fields as the attachment test control takes them), under a fixed id. */
export function demoAttachment(n, fields) {
  const made = storeTestAttachment(fields);
  const entry = state.files.attachments.get(made.id);
  state.files.attachments.delete(made.id);
  const id = demoId('a7000000', n);
  entry.record = { ...entry.record, id, url: made.url.replace(made.id, id) };
  state.files.attachments.set(id, entry);
  return entry.record;
}
