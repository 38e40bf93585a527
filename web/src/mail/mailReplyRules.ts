// What answering a shared mail needs besides the screen: who it goes to, the copies it proposes, the
// copy list as typed, the chat's files it can carry and the title of a task made from it.
import type { Attachment, Message, SharedMail } from '../core/entities';
import { cutCodeUnits } from '../core/helpers';
import type { MailAddress } from './mailFormat';
import { firstName } from '../frame/kit';

/** More copies than the service takes make the list invalid. */
export const MOST_COPIES = 20;
/** The chat's files offered, and how many of them one reply carries. */
export const FILES_OFFERED = 12;
export const MOST_FILES = 10;


const lower = (address: MailAddress | null | undefined) => (address?.email ?? '').trim().toLowerCase();

/** Who a reply goes to: the recipients of a mail I sent, else its sender. */
export function replyRecipients(email: Pick<SharedMail, 'direction' | 'from' | 'to'>): MailAddress[] {
  if (email.direction === 'out') return email.to ?? [];
  return email.from ? [email.from] : [];
}

/** The copies proposed: its recipients and copies, without my mailbox, the reply's recipients or repeats. */
export function defaultCopies(email: Pick<SharedMail, 'direction' | 'from' | 'to' | 'cc' | 'accountEmail'>): string {
  const left = new Set([(email.accountEmail ?? '').trim().toLowerCase(), ...replyRecipients(email).map(lower)]);
  const copies: string[] = [];
  for (const address of [...(email.to ?? []), ...(email.cc ?? [])]) {
    const key = lower(address);
    if (!key || left.has(key)) continue;
    left.add(key);
    copies.push(address.email!.trim());
  }
  return copies.join(', ');
}

/** The copy list as typed: split at every run of commas, semicolons and blanks; valid when every entry is an address. */
export function parseCopies(text: string): { list: string[]; valid: boolean } {
  const list = text.split(/[,;\s]+/).map((part) => part.trim()).filter(Boolean);
  const valid = list.length <= MOST_COPIES && list.every((entry) => /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(entry));
  return { list, valid };
}

export interface ChatFile {
  attachment: Attachment;
  authorId: string | null;
}

/** The chat's files a reply can carry: the last 12 in message order except voice notes, newest first. */
export function chatFiles(messages: readonly Message[]): ChatFile[] {
  const files: ChatFile[] = [];
  for (const message of messages) {
    for (const attachment of message.attachments ?? []) {
      if (attachment.kind !== 'voice') files.push({ attachment, authorId: message.authorId });
    }
  }
  return files.slice(-FILES_OFFERED).reverse();
}

/** The subject without its leading reply and forward marks ("Re:", "RV:", "Fw:", "Fwd:", "AW:"). */
export function bareSubject(subject: string): string {
  return subject.replace(/^(?:\s*(?:re|rv|fwd?|aw)\s*:)+\s*/i, '');
}

/** A task's first title: for a received mail the prefix, the sender's first word and the bare subject. */
export function mailTaskTitle(email: Pick<SharedMail, 'direction' | 'from' | 'subject'>, prefix: string): string {
  const subject = email.subject ?? '';
  if (email.direction === 'out') return cutCodeUnits(subject, 200);
  const sender = firstName(email.from?.name?.trim() || email.from?.email);
  return cutCodeUnits(`${prefix} ${sender}: ${bareSubject(subject)}`, 200);
}
