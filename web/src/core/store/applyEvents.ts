// How a conversation event lands in a message window, and how a new message moves its conversation's
// list entry (preview, order, unread count), whether it came as an event or as the outbox's answer.
import type { Conversation, LastHumanPreview, Message } from '../entities';
import type { ConversationEvent } from '../events';
import { cutCodeUnits, upsertBySeq } from '../helpers';
import { PREVIEW_UNITS, ReadMarkersLayer } from './readMarkers';

const VIEW_ONCE_PREVIEW = '\u2460';
const WEB_ADDRESS = /\bhttps?:\/\/[^\s<>"'`]+/gi;

/** How many distinct web addresses the text holds, compared without case. */
export function countLinks(text: string): number {
  return new Set((text.match(WEB_ADDRESS) ?? []).map((link) => link.toLowerCase())).size;
}

export function lastHumanPreviewOf(message: Message): LastHumanPreview {
  const attachments = message.attachments ?? [];
  return {
    messageId: message.id,
    seq: message.seq,
    authorId: message.authorId,
    body: message.viewOnce ? '' : message.body,
    createdAt: message.createdAt,
    attachments: attachments.length ? attachments : null,
    ...(message.viewOnce ? { viewOnce: true } : {}),
  };
}

/** Newest last message first; a missing time counts as the empty text; equal times keep their order. */
function byLastMessage(a: Conversation, b: Conversation): number {
  const at = a.lastMessageAt ?? '';
  const bt = b.lastMessageAt ?? '';
  return at < bt ? 1 : at > bt ? -1 : 0;
}

export abstract class EventApplyLayer extends ReadMarkersLayer {
  /** Removes the outbox item that a stored message confirms. */
  abstract dropPending(message: Message): void;

  /** Folds a new message into its conversation's list entry; older or repeated messages change nothing. */
  bumpMeta(message: Message): void {
    const data = this.state.data;
    const meta = this.meta(message.conversationId);
    if (!data || !meta || message.seq <= (meta.lastMessageSeq ?? 0)) return;
    const last = meta.lastMessageSeq ?? 0;
    const history = meta.historyFromSeq ?? 0;
    const allRead = Math.max(meta.lastReadSeq ?? 0, history) >= last;
    const ownNext = message.authorId === data.me.id && message.seq === last + 1 && allRead;
    const lastReadSeq = ownNext ? message.seq : meta.lastReadSeq;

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
    const conversations = data.conversations.map((c) => (c.id === meta.id ? next : c)).sort(byLastMessage);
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
        this.noticeReaction(
          messages.find((m) => m.id === event.message.id),
          event.message,
        );
        messages = upsertBySeq(messages, event.message);
        break;
      case 'message.created':
        messages = upsertBySeq(messages, event.message);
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
