// How a conversation event lands in a message window, and how a new message moves its conversation's
// list entry (preview, order, unread count), whether it came as an event or as the outbox's answer.
import type { Attachment, AttachmentSummary, Conversation, LastHumanPreview, Message } from '../entities';
import type { ConversationEvent } from '../events';
import { cutCodeUnits } from '../helpers';
import { PREVIEW_UNITS, ReadMarkersLayer } from './readMarkers';

const VIEW_ONCE_PREVIEW = '\u2460';
const WEB_ADDRESS = /\bhttps?:\/\/[^\s<>"'`]+/gi;

/** How many distinct web addresses the text holds, compared without case. */
export function countLinks(text: string): number {
  return new Set((text.match(WEB_ADDRESS) ?? []).map((link) => link.toLowerCase())).size;
}

/** The counts a preview needs; the list keeps no attachment records of messages it has not loaded. */
export function attachmentSummaryOf(list: readonly Attachment[] | undefined): AttachmentSummary | null {
  if (!list || list.length === 0) return null;
  let voices = 0;
  let images = 0;
  let videos = 0;
  for (const a of list) {
    const type = a.contentType ?? '';
    if (a.kind === 'voice') voices += 1;
    else if (type.startsWith('image/')) images += 1;
    else if (type.startsWith('video/')) videos += 1;
  }
  const firstVoice = list.find((a) => a.kind === 'voice');
  return {
    count: list.length,
    voices,
    images,
    videos,
    files: list.length - voices - images - videos,
    firstName: list[0].name ?? null,
    voiceDurationMs: firstVoice?.durationMs ?? null,
  };
}

export function lastHumanPreviewOf(message: Message): LastHumanPreview {
  return {
    messageId: message.id,
    seq: message.seq,
    authorId: message.authorId,
    body: message.viewOnce ? '' : message.body,
    createdAt: message.createdAt,
    attachments: attachmentSummaryOf(message.attachments),
    ...(message.viewOnce ? { viewOnce: true } : {}),
  };
}

/** Newest last message first; a missing time counts as the empty text; equal times keep their order. */
function byLastMessage(a: Conversation, b: Conversation): number {
  const at = a.lastMessageAt ?? '';
  const bt = b.lastMessageAt ?? '';
  return at < bt ? 1 : at > bt ? -1 : 0;
}

/** Whether the list is newest first, leaving out the entry at `skip`. */
function sortedExcept(list: readonly Conversation[], skip: number): boolean {
  let previous: Conversation | undefined;
  for (let i = 0; i < list.length; i++) {
    if (i === skip) continue;
    if (previous && byLastMessage(previous, list[i]) > 0) return false;
    previous = list[i];
  }
  return true;
}

/**
 * Moves the entry at `index` of a list whose other entries are newest first to where a stable sort
 * puts it: past those strictly newer or older, never past an equal time, so ties keep their order.
 * Its place is searched by halves, as a busy conversation's message moves it across hundreds.
 */
export function moveIntoPlace(list: Conversation[], index: number): void {
  const entry = list[index];
  // The entries before it that are strictly older end that part of the list: it goes before the first.
  let low = 0;
  let high = index;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (byLastMessage(list[mid], entry) > 0) high = mid;
    else low = mid + 1;
  }
  if (low < index) {
    for (let i = index; i > low; i--) list[i] = list[i - 1];
    list[low] = entry;
    return;
  }
  // The entries after it that are strictly newer start the rest: it goes after the last.
  low = index + 1;
  high = list.length;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (byLastMessage(entry, list[mid]) > 0) low = mid + 1;
    else high = mid;
  }
  const at = low - 1;
  if (at > index) {
    for (let i = index; i < at; i++) list[i] = list[i + 1];
    list[at] = entry;
  }
}

export abstract class EventApplyLayer extends ReadMarkersLayer {
  /** The conversation list as last ordered here: newest first, so a change moves one entry only. */
  private orderedList: Conversation[] | null = null;
  /** The list this batch copied; nobody outside has seen it, so it changes in place. */
  private batchList: Conversation[] | null = null;

  /** Removes the outbox item that a stored message confirms. */
  abstract dropPending(message: Message): void;

  protected override endBatch(): void {
    super.endBatch();
    this.batchList = null;
  }

  /**
   * The list with the entry at `index` replaced and the list newest first again. An entry's move
   * gives what a stable sort of the whole list gives when the others are in order; a list that came
   * in another order is sorted whole.
   */
  private reordered(list: Conversation[], index: number, entry: Conversation): Conversation[] {
    const ordered = list === this.orderedList || sortedExcept(list, index);
    let next: Conversation[];
    if (this.inBatch) {
      next = this.batchList === list ? list : list.slice();
      this.batchList = next;
    } else {
      next = list.slice();
    }
    next[index] = entry;
    if (ordered) moveIntoPlace(next, index);
    else next.sort(byLastMessage);
    this.orderedList = next;
    return next;
  }

  /** Folds a new message into its conversation's list entry; older or repeated messages change nothing. */
  bumpMeta(message: Message): void {
    const data = this.state.data;
    const meta = this.meta(message.conversationId);
    if (!data || !meta || message.seq <= (meta.lastMessageSeq ?? 0)) return;
    const last = meta.lastMessageSeq ?? 0;
    const history = meta.historyFromSeq ?? 0;
    const allRead = Math.max(meta.lastReadSeq ?? 0, history) >= last;
    const own = message.authorId === data.me.id;
    const ownNext = own && message.seq === last + 1 && allRead;
    const lastReadSeq = ownNext ? message.seq : meta.lastReadSeq;
    // What I wrote myself (a forward, a meeting's card) is never unread to me, even after messages I have not read.
    if (own && !ownNext) this.seenAhead(meta.id).add(message.seq);

    const next: Conversation = {
      ...meta,
      lastMessageSeq: message.seq,
      lastMessageAt: message.createdAt,
      lastMessagePreview: message.viewOnce ? VIEW_ONCE_PREVIEW : cutCodeUnits(message.body, PREVIEW_UNITS),
      lastReadSeq,
      unread: this.unreadAfter(meta.id, message.seq, lastReadSeq ?? 0, history),
    };
    if (message.kind === 'text') {
      next.lastHumanPreview = lastHumanPreviewOf(message);
      if (typeof meta.linkCount === 'number') next.linkCount = meta.linkCount + countLinks(message.body);
    }
    const conversations = this.reordered(data.conversations, data.conversations.indexOf(meta), next);
    this.entryReplaced(data.conversations, conversations, next);
    this.set({ data: { ...data, conversations } });
    this.bootDirty = true;
    this.schedulePersist();
  }

  /** Applies one event to the conversation's window, which exists when this runs. */
  applyEvent(event: ConversationEvent): void {
    const id = event.conversationId;
    let messages = this.state.conversations[id]?.messages ?? [];
    switch (event.type) {
      case 'message.updated':
        this.noticeReaction(this.messageInWindow(id, messages, event.message.id), event.message);
        messages = this.windowWith(id, messages, event.message);
        break;
      case 'message.created':
        messages = this.windowWith(id, messages, event.message);
        break;
      case 'members.changed': {
        this.patchConversationMeta(id, event.adminIds ? { memberIds: event.memberIds, adminIds: event.adminIds } : { memberIds: event.memberIds });
        const data = this.state.data;
        const known = new Set((data?.people ?? []).map((p) => p.id));
        if (event.memberIds.some((m) => m !== data?.me.id && !known.has(m))) this.scheduleBootstrap();
        break;
      }
      case 'issue.updated':
        this.putIssues([event.issue]);
        break;
      default:
        break;
    }
    if (event.type === 'message.updated') this.patchPreviewIfLast(event.message);
    this.setConv(id, { messages, lastEventSeq: event.eventSeq });
    if (event.type === 'message.created') this.dropPending(event.message);
  }
}
