// What a user does to one message or to a selection of them: copying, links, pins, unread marks,
// deleting, and the texts that carry a message to outside apps.
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate } from '../../frame/i18n';
import { conversationTitle, copyText, messageUrl, personById } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { mentionRanges } from './MessageBody';
import { maxTextChars, refRanges } from '../composer/composerText';
import { markUnread } from '../view/markUnread';

/** The host of WhatsApp's share address. */
export const whatsappShareHost = 'wa.me';

export const failedToast = (error: unknown) => void showToast(errorText(error));
const couldNotCopy = () => translate('chat.couldNotCopy');

/** The text a message shows: its display body when the service gives one. */
export const shownBody = (m: Message): string => m.displayBody ?? m.body ?? '';

export const isTextMessage = (m: Pick<Message, 'kind'>) => (m.kind ?? 'text') === 'text';
export const isViewOnce = (m: Pick<Message, 'viewOnce'>) => m.viewOnce === true;

const attachmentLines = (m: Message) => (m.attachments ?? []).map((a) => `\n📎 ${a.name}`).join('');

/** The body and one "📎" line per attachment, as "Copy full message" copies it. */
export const fullMessageText = (m: Message) => shownBody(m) + attachmentLines(m);

export async function copyWithToast(text: string, done: string): Promise<void> {
  showToast((await copyText(text)) ? done : couldNotCopy());
}

export const copyFullMessage = (m: Message) => copyWithToast(fullMessageText(m), translate('toast.copied'));
export const copyMessageLink = (m: Message) => copyWithToast(messageUrl(m), translate('toast.linkCopied'));

export function togglePin(m: Message, pinned: boolean): void {
  clientStore.setMessagePinned(m, !pinned).then(() => showToast(translate(pinned ? 'toast.unpinned' : 'toast.pinned')), failedToast);
}

export function markUnreadFrom(m: Message): void {
  markUnread(m.conversationId, m.seq).then(() => showToast(translate('toast.markedUnread')), failedToast);
}

/** Asks first; the row then shows "Mensaje eliminado". */
export function deleteWithConfirm(m: Message): void {
  if (!window.confirm(translate('menu.deleteConfirm'))) return;
  clientStore.deleteMessage(m.id).catch(failedToast);
}

/**
 * Saves an inline edit: nothing goes out when the text is empty, too long or unchanged; the ranges of
 * the mentions and references it kept are found again in the new text.
 */
export function saveEdit(m: Message, edited: string): void {
  const text = edited.trim();
  const body = m.body ?? '';
  if (!text || text === body || text.length > maxTextChars) return;
  const label = (start: number, length: number) => body.slice(start, start + length).replace(/^[@#]/, '');
  const mentions = mentionRanges(text, (m.mentions ?? []).map((r) => ({ userId: r.userId, label: label(r.start, r.length) })));
  const refs = refRanges(text, (m.refs ?? []).map((r) => ({ conversationId: r.conversationId, label: label(r.start, r.length) })));
  clientStore.editMessage(m.id, text, mentions, refs).catch(failedToast);
}

const authorName = (data: Bootstrap, m: Message): string | null => (m.authorId ? personById(data, m.authorId)?.name ?? null : null);

/** The author line's name of a copied message: mine by my name (else "you"), others' by theirs. */
function copiedAuthor(data: Bootstrap, m: Message): string {
  if (m.authorId === data.me.id) return data.me.name || translate('common.youShort');
  return authorName(data, m) ?? translate('chat.formerParticipant');
}

const stampFormats = new Map<string, Intl.DateTimeFormat>();

/** Numeric day, short month, two-digit hour and minute, in the current language. */
export function messageStamp(iso: string): string {
  const locale = currentLocale();
  let format = stampFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
    stampFormats.set(locale, format);
  }
  const at = new Date(iso);
  return Number.isNaN(at.getTime()) ? iso : format.format(at);
}

const bySeq = (a: Message, b: Message) => a.seq - b.seq;

export interface SelectionParts {
  forwardable: Message[];
  deletable: Message[];
}

/** The selected messages that can go on (not deleted, not view-once) and those of mine that can be deleted, in seq order. */
export function selectionParts(messages: readonly Message[], selected: ReadonlySet<string>, me: string): SelectionParts {
  // Without a selection a long window is not walked at every message that comes in.
  if (selected.size === 0) return { forwardable: [], deletable: [] };
  const chosen = messages.filter((m) => selected.has(m.id) && !m.deletedAt).sort(bySeq);
  return { forwardable: chosen.filter((m) => !isViewOnce(m)), deletable: chosen.filter((m) => m.authorId === me) };
}

/** Each message as "author · time", its text and attachments, separated by a blank line. */
export function selectionText(data: Bootstrap, list: readonly Message[]): string {
  return list.map((m) => `${copiedAuthor(data, m)} · ${messageStamp(m.createdAt)}\n${fullMessageText(m)}`).join('\n\n');
}

/** The question before deleting a selection: the count, and who keeps what when others' messages are in it. */
export function deleteSelectionQuestion(mine: number, others: number): string {
  const ask = mine === 1 ? translate('menu.deleteConfirm') : translate('sel.deleteConfirm', { n: mine });
  return others > 0 ? `${ask}\n\n${translate('sel.deleteSkip', { n: mine, k: others })}` : ask;
}

/**
 * Deletes my selected messages one after the other; the first failure stops the run. Resolves true
 * when the run went through (or was not asked), so the caller clears the selection either way but a cancel.
 */
export async function deleteSelection(mine: readonly Message[], others: number): Promise<boolean> {
  if (mine.length === 0 || !window.confirm(deleteSelectionQuestion(mine.length, others))) return false;
  let done = 0;
  for (const m of [...mine].sort(bySeq)) {
    try {
      await clientStore.deleteMessage(m.id);
      done += 1;
    } catch (error) {
      showToast(translate('sel.deleteFailed', { n: done, total: mine.length, error: errorText(error) }));
      return true;
    }
  }
  showToast(translate('sel.deleted', { n: done }));
  return true;
}

/** "Author: body", a blank line, "— title · tolmur" and the message's address. */
export function outsideForwardText(data: Bootstrap, conversation: Conversation, m: Message): string {
  const author = authorName(data, m) ?? translate('chat.formerParticipant');
  return `${author}: ${shownBody(m)}\n\n— ${conversationTitle(data, conversation)} · tolmur\n${messageUrl(m)}`;
}

/** The quoted form Slack shows as a quote with its source linked. */
export function slackForwardText(data: Bootstrap, conversation: Conversation, m: Message): string {
  const author = authorName(data, m) ?? translate('chat.formerParticipant');
  return `>${shownBody(m).replace(/\n/g, '\n>')}\n— *${author}* · ${conversationTitle(data, conversation)} · <${messageUrl(m)}|tolmur>`;
}

export function whatsappShareUrl(text: string): string {
  return `https://${whatsappShareHost}/?text=${encodeURIComponent(text)}`;
}

export function mailtoUrl(data: Bootstrap, conversation: Conversation, m: Message): string {
  const subject = `${conversationTitle(data, conversation)} · tolmur`;
  return `mailto:?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(outsideForwardText(data, conversation, m))}`;
}
