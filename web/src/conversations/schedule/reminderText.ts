// What a reminder says, apart from the reminder screens: the page's notices need it from the start.
import type { Message, Reminder } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';

const NOTE_FROM_BODY = 120;

/** The note a reminder about a message starts from: the start of its text. */
export const bodyNote = (message?: Message | null) => cutCodeUnits(message?.body ?? '', NOTE_FROM_BODY);

/** What a reminder says: its note, else the text of the message it is about while the store holds it, else nothing. */
export function reminderText(r: Reminder, messages: readonly Message[] | undefined): string {
  if (r.note) return r.note;
  const message = r.messageId ? messages?.find((m) => m.id === r.messageId) : undefined;
  return bodyNote(message).trim();
}
