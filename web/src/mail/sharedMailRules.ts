// The plain rules of shared mail: which files a card shows as chips, who a share reaches, the share
// button's text, the pin a mailbox message has, what a pin sends, and the list preview of a card.
import { cutCodeUnits } from '../core/helpers';
import type { Bootstrap, Conversation, MailPin, Message, SharedMail } from '../core/entities';
import type { MailPinChange } from '../core/store/mailRequests';
import { translate } from '../frame/i18n';
import { firstName, conversationTitle } from '../frame/kit';

/** How many files a card shows before the "+n" chip that opens the drawer. */
export const CARD_CHIPS = 4;
/** At most this many chats take one share, as the service allows. */
export const MAX_SHARE_CHATS = 10;
const PIN_SUBJECT = 300;

/** The first word of a name: how cards and threads name people. */

/** The chips a card shows and how many files the "+n" chip stands for. */
export function cardChips<T>(files: readonly T[] | undefined): { shown: T[]; more: number } {
  const list = files ?? [];
  return { shown: list.slice(0, CARD_CHIPS), more: Math.max(0, list.length - CARD_CHIPS) };
}

/** The picked chats after a tick: an eleventh chat is ignored. */
export function togglePicked(picked: readonly string[], id: string): string[] {
  if (picked.includes(id)) return picked.filter((p) => p !== id);
  return picked.length >= MAX_SHARE_CHATS ? [...picked] : [...picked, id];
}

const pickedChats = (data: Bootstrap, picked: readonly string[]): Conversation[] =>
  picked.map((id) => data.conversations.find((c) => c.id === id)).filter((c): c is Conversation => c !== undefined);

/** The warning under a share: who will read the mail; nothing with no chat picked. */
export function whoSeesText(data: Bootstrap, picked: readonly string[]): string | null {
  const chats = pickedChats(data, picked);
  if (chats.length === 0) return null;
  if (chats.length === 1) return translate('mail.whoSees', { n: chats[0].memberIds?.length ?? 0, name: conversationTitle(data, chats[0]) });
  const people = new Set(chats.flatMap((c) => c.memberIds ?? []));
  return translate('mail.whoSeesMany', { n: people.size, chats: chats.length });
}

export function shareButtonText(data: Bootstrap, picked: readonly string[]): string {
  if (picked.length > 1) return translate('mail.shareInMany', { n: picked.length });
  const [chat] = pickedChats(data, picked);
  if (picked.length === 1 && chat) return translate('mail.shareIn', { name: conversationTitle(data, chat) });
  return translate('mail.share');
}

/** The fields of a mailbox message that pins and shares read. */
export interface MailboxItem {
  provider: string;
  id: string;
  threadId?: string | null;
  from?: { name?: string | null; email?: string | null } | null;
  to?: { name?: string | null; email?: string | null }[];
  subject?: string | null;
  snippet?: string | null;
  date?: string | null;
  unread?: boolean;
  hasAttachments?: boolean;
  box?: string;
}

export const mailThreadKey = (message: MailboxItem): string => message.threadId || message.id;

export function findMailPin(pins: readonly MailPin[], message: MailboxItem): MailPin | undefined {
  const key = mailThreadKey(message);
  return pins.find((p) => p.provider === message.provider && p.threadKey === key);
}

/** What a pin change sends: the message's fields, the subject cut to 300, and the one flag. */
export function pinChange(message: MailboxItem, flag: { main: boolean } | { mail: boolean }): MailPinChange {
  const from = message.from;
  return {
    provider: message.provider,
    threadKey: mailThreadKey(message),
    messageId: message.id,
    subject: cutCodeUnits(message.subject ?? '', PIN_SUBJECT),
    from: from ? { name: from.name ?? null, email: from.email ?? '' } : null,
    date: message.date ?? null,
    ...flag,
  } as MailPinChange;
}

/** A pin as a mailbox message, for the screens that open one. */
export function pinAsMailItem(pin: MailPin): MailboxItem {
  return {
    provider: pin.provider,
    id: pin.messageId,
    threadId: pin.threadKey,
    from: pin.from,
    to: [],
    subject: pin.subject,
    snippet: '',
    date: pin.date,
    unread: false,
    hasAttachments: false,
    box: 'inbox',
  };
}

export const pinSender = (pin: MailPin): string => pin.from?.name || pin.from?.email || '';

const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The one-line preview of a shared item's system message in the conversation lists. */
export function sharedItemPreview(message: Pick<Message, 'kind' | 'body'>): string | null {
  if (message.kind !== 'system') return null;
  let fields: unknown;
  try {
    fields = JSON.parse(message.body ?? '');
  } catch {
    return null;
  }
  if (!fields || typeof fields !== 'object') return null;
  const f = fields as Record<string, unknown>;
  if (f.k === 'mail.shared') {
    const from = textOf(f.from);
    return `✉ ${textOf(f.subject) || translate('mail.noSubject')}${from ? ` · ${from}` : ''}`;
  }
  if (f.k === 'wa.shared') {
    const chat = textOf(f.chatName);
    return `WhatsApp${chat ? ` · ${chat}` : ''}: ${textOf(f.text)}`;
  }
  return null;
}

/** The counterpart of a shared mail: the first recipient of a sent mail, else the sender. */
export function mailCounterpart(mail: Pick<SharedMail, 'direction' | 'from' | 'to'>): { name?: string | null; email?: string | null } | null {
  return (mail.direction === 'out' ? mail.to?.[0] : mail.from) ?? null;
}

/** A shared mail's status as its pill says it. */
export function mailStatusText(mail: SharedMail, data: Bootstrap, formatDate: (iso: string | null | undefined) => string, formatWhen: (iso: string) => string): string {
  const meId = data.me.id;
  if (mail.status === 'replied') {
    const when = formatDate(mail.repliedAt);
    if (mail.repliedBy === meId) return translate('mail.repliedByYou', { when });
    const name = data.people?.find((p) => p.id === mail.repliedBy)?.name ?? '';
    return translate('mail.repliedBy', { name: firstName(name), when });
  }
  if (mail.status === 'scheduled') {
    const sendAt = mail.scheduledReply?.sendAt;
    return sendAt ? translate('mail.scheduledFor', { when: formatWhen(sendAt) }) : translate('mail.scheduled');
  }
  if (mail.direction === 'out') return translate(mail.sharedBy === meId ? 'mail.sentByYou' : 'mail.sentMail');
  return translate('mail.pending');
}
