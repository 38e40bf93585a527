// Conversation events and typing signals from the socket channel. An event's side state (tasks,
// pins, topics, calendar, mail, calls) is applied whatever its number; its messages reach a loaded
// window only in number order, and a gap in the numbering hands the window to the catch-up.
import type { Conversation, Message } from '../entities';
import type { ConversationEvent, TypingEvent } from '../events';
import { isQuietTime } from '../quietTime';
import { OutboxLayer } from './outbox';

const TYPING_MS = 4000;
/** A mute further ahead than this counts as a mute for ever: it silences mentions too. */
const MUTE_HORIZON_MS = 31_622_400_000;

export abstract class ConversationEventsLayer extends OutboxLayer {
  override onConversationEvent(event: ConversationEvent): void {
    const meta = this.meta(event.conversationId);
    if (!meta) {
      // A conversation this client does not know yet: the bootstrap brings it.
      this.scheduleBootstrap();
      return;
    }
    this.applySideState(event);
    if (event.type === 'message.created') {
      this.noticeNewMessage(meta, event.message);
      this.bumpMeta(event.message);
    }

    const window = this.state.conversations[event.conversationId];
    if (!window?.loaded) {
      const held = this.meta(event.conversationId);
      if (held && event.eventSeq > (held.lastEventSeq ?? 0)) {
        this.patchConversationMeta(event.conversationId, { lastEventSeq: event.eventSeq });
      }
      return;
    }
    if (event.eventSeq <= window.lastEventSeq) return;
    if (event.eventSeq > window.lastEventSeq + 1) {
      // The catch-up brings this event too.
      void this.catchUp(event.conversationId);
      return;
    }
    this.applyEvent(event);
    if (event.type === 'message.created') this.readOnArrival(event.message);
  }

  private applySideState(event: ConversationEvent): void {
    switch (event.type) {
      case 'issue.updated':
        this.putIssues([event.issue]);
        this.recountIssues(event.conversationId);
        break;
      case 'pins.changed':
        this.sharedGets.delete(`/conversations/${event.conversationId}/pins`);
        this.set({ pins: { ...this.state.pins, [event.conversationId]: event.messageIds } });
        break;
      case 'topics.changed':
        this.putTopics(event.conversationId, event.topics);
        break;
      case 'calendar.updated':
        this.putEvents([event.event]);
        break;
      case 'mail.updated': {
        // The service's copy of these two fields is never trusted over the one this client holds.
        const held = this.state.mails[event.email.id];
        const scheduledReply = event.email.status === 'scheduled' ? (held?.scheduledReply ?? null) : null;
        this.putMail({ ...event.email, scheduledReply, webLink: held?.webLink ?? null });
        break;
      }
      case 'call.updated':
        this.putCall(event.call);
        break;
      default:
        break;
    }
  }

  /** Another user's text message: a notice unless quiet, or muted without a mention the mute lets through. */
  private noticeNewMessage(meta: Conversation, message: Message): void {
    const me = this.state.data?.me.id;
    if (!me || message.authorId === me || message.kind !== 'text' || isQuietTime(this.state)) return;
    const now = Date.now();
    const mutedUntil = meta.mutedUntil ? Date.parse(meta.mutedUntil) : NaN;
    const muted = mutedUntil > now;
    const mentioned = (message.mentions ?? []).some((m) => m.userId === me || m.userId === 'all');
    if (muted && !(mentioned && mutedUntil - now <= MUTE_HORIZON_MS)) return;
    this.opts.onNotice({ kind: 'message', conversationId: message.conversationId, message, mentioned, muted });
  }

  override onTyping({ conversationId, userId }: TypingEvent): void {
    if (userId === this.state.data?.me.id) return;
    const now = Date.now();
    const current = (this.state.typing[conversationId] ?? []).filter((e) => e.until > now && e.userId !== userId);
    this.set({ typing: { ...this.state.typing, [conversationId]: [...current, { userId, until: now + TYPING_MS }] } });
  }
}
