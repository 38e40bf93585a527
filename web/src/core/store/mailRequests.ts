// Requests of the mail bridge, the WhatsApp bridge and the private AI side panel. Shared mails are
// kept in `mails` (a conversation full of mail cards asks for them in batches); the WhatsApp inbox
// and the mail pins live in the bootstrap.
import { ApiError, sessionChangedError } from '../apiError';
import type { MailPin, SharedMail, WaChat, WaDraft, WaSendAnswer } from '../entities';
import { TimedRequestsLayer } from './timedRequests';

const MAIL_BATCH_MS = 16;
const MAIL_BATCH_SIZE = 50;

interface Waiter {
  resolve: (mail: SharedMail) => void;
  reject: (error: unknown) => void;
}

export interface MailShare {
  provider: string;
  messageId: string;
  conversationIds: string[];
  comment?: string;
}

export interface MailReply {
  body: string;
  cc?: string[];
  attachmentIds?: string[];
  sendAt?: string;
  notifyChat?: boolean;
}

/** A pin as the request sends it: the mail's fields, and which of the two pins to set. */
export interface MailPinChange extends Omit<MailPin, 'mainPinnedAt' | 'mailPinnedAt'> {
  main?: boolean;
  mail?: boolean;
}

export interface WaShare {
  accountId: string;
  jid: string;
  messageId?: string;
  messageIds?: string[];
  conversationIds: string[];
  comment?: string;
}

const mailNotFound = () => new ApiError(404, 'not_found', 'Correo no disponible');

/** Every value that is neither absent, nor empty text, nor false; true goes as "1". */
function filterQuery(filter: Record<string, unknown>): string {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(filter)) {
    if (value === undefined || value === null || value === '' || value === false) continue;
    query.set(key, value === true ? '1' : String(value));
  }
  return query.toString();
}

const withComment = <T extends { comment?: string }>(share: T): T => {
  const { comment, ...rest } = share;
  return (comment ? { ...rest, comment } : rest) as T;
};

export abstract class MailRequestsLayer extends TimedRequestsLayer {
  /** Callers waiting for shared mails, by mail id, in the order the ids were first asked. */
  private mailWanted = new Map<string, Waiter[]>();
  private mailTimer: ReturnType<typeof setTimeout> | null = null;

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    if (this.mailTimer) clearTimeout(this.mailTimer);
    this.mailTimer = null;
    const waiting = [...this.mailWanted.values()].flat();
    this.mailWanted = new Map();
    for (const waiter of waiting) waiter.reject(sessionChangedError());
  }

  private putMails(mails: readonly SharedMail[] | undefined): SharedMail[] {
    return (mails ?? []).map((mail) => this.putMail(mail));
  }

  async mailUnread(): Promise<number> {
    return (await this.request<{ unread: number }>('/mail/unread')).unread;
  }

  mailConnections(): Promise<{ connections: unknown[] }> {
    return this.request('/mail/connections');
  }

  connectMailProvider(provider: string, proofChallenge: string, platform = 'web'): Promise<{ url: string }> {
    return this.ask('POST', `/mail/connect/${provider}`, { platform, proofChallenge });
  }

  confirmMailProvider(receipt: string, proofVerifier: string): Promise<{ provider: string }> {
    return this.ask('POST', '/mail/connect/confirm', { receipt, proofVerifier });
  }

  disconnectMailProvider(provider: string): Promise<unknown> {
    return this.ask('DELETE', `/mail/connections/${provider}`);
  }

  listMail(filter: Record<string, unknown> = {}): Promise<unknown> {
    return this.request(`/mail/messages?${filterQuery(filter)}`);
  }

  getMail(provider: string, id: string): Promise<unknown> {
    return this.request(`/mail/messages/${provider}/${encodeURIComponent(id)}`);
  }

  liveMailHtml(provider: string, id: string): Promise<{ html: string }> {
    return this.request(`/mail/messages/${provider}/${encodeURIComponent(id)}/html`);
  }

  replyLiveMail(provider: string, id: string, reply: { body: string }): Promise<unknown> {
    return this.ask('POST', `/mail/messages/${provider}/${encodeURIComponent(id)}/reply`, { body: reply.body });
  }

  async shareMail(share: MailShare): Promise<SharedMail[]> {
    return this.putMails((await this.ask<{ emails: SharedMail[] }>('POST', '/mail/share', withComment(share))).emails);
  }

  /** One shared mail; the calls of the next 16 ms are asked together, 50 ids a request. */
  loadSharedMail(id: string): Promise<SharedMail> {
    return new Promise((resolve, reject) => {
      const waiting = this.mailWanted.get(id);
      if (waiting) waiting.push({ resolve, reject });
      else this.mailWanted.set(id, [{ resolve, reject }]);
      this.mailTimer ??= setTimeout(() => this.flushMailBatch(), MAIL_BATCH_MS);
    });
  }

  private flushMailBatch(): void {
    this.mailTimer = null;
    const batch = [...this.mailWanted].slice(0, MAIL_BATCH_SIZE);
    for (const [id] of batch) this.mailWanted.delete(id);
    if (this.mailWanted.size > 0) this.mailTimer = setTimeout(() => this.flushMailBatch(), 0);
    if (batch.length === 0) return;
    this.request<{ emails: SharedMail[] }>(`/mail/shared?ids=${batch.map(([id]) => id).join(',')}`).then(
      (answer) => {
        const stored = new Map(this.putMails(answer.emails).map((mail) => [mail.id, mail]));
        for (const [id, waiters] of batch) {
          const mail = stored.get(id);
          for (const waiter of waiters) {
            if (mail) waiter.resolve(mail);
            else waiter.reject(mailNotFound());
          }
        }
      },
      (error: unknown) => {
        for (const [, waiters] of batch) for (const waiter of waiters) waiter.reject(error);
      },
    );
  }

  async loadSharedMailFull(id: string): Promise<SharedMail> {
    return this.putMail(await this.sharedGet<SharedMail>(`/mail/shared/${id}?full=1`));
  }

  mailOriginal(id: string): Promise<unknown> {
    return this.request(`/mail/shared/${id}/original`);
  }

  mailHtml(id: string): Promise<{ html: string }> {
    return this.request(`/mail/shared/${id}/html`);
  }

  async mailComments(id: string): Promise<unknown[]> {
    return (await this.request<{ comments: unknown[] }>(`/mail/shared/${id}/comments`)).comments;
  }

  /** The comment's answer carries the mail without its scheduled reply; the held one is kept. */
  async commentMail(id: string, text: string): Promise<SharedMail> {
    const answer = await this.ask<{ email: SharedMail }>('POST', `/mail/shared/${id}/comments`, { body: text });
    const held = this.state.mails[answer.email.id];
    const scheduledReply = held?.scheduledReply;
    return this.putMail(scheduledReply ? { ...answer.email, scheduledReply } : answer.email);
  }

  async draftMailReply(id: string, lang = 'es'): Promise<string> {
    return (await this.ask<{ body: string }>('POST', `/mail/shared/${id}/draft`, { lang })).body;
  }

  async replyMail(id: string, reply: MailReply): Promise<SharedMail> {
    return this.putMail(await this.ask<SharedMail>('POST', `/mail/shared/${id}/reply`, reply));
  }

  async cancelMailReply(id: string): Promise<SharedMail> {
    return this.putMail(await this.ask<SharedMail>('DELETE', `/mail/shared/${id}/reply`));
  }

  async mailTask(id: string, task: { title: string; ownerId?: string | null; dueDate?: string | null; closeOnReply?: boolean }): Promise<{ email: SharedMail }> {
    const answer = await this.ask<{ email: SharedMail }>('POST', `/mail/shared/${id}/task`, task);
    this.putMail(answer.email);
    return answer;
  }

  async forwardShared(id: string, conversationIds: string[], comment?: string): Promise<SharedMail[]> {
    return this.putMails((await this.ask<{ emails: SharedMail[] }>('POST', `/mail/shared/${id}/forward`, { conversationIds, comment })).emails);
  }

  async setMailPin(pin: MailPinChange): Promise<MailPin[]> {
    const answer = await this.ask<{ pins: MailPin[] }>('PUT', '/mail/pins', pin);
    const data = this.state.data;
    if (data) this.set({ data: { ...data, mailPins: answer.pins } });
    return answer.pins;
  }

  async setWaInbox(accountId: string, jid: string, change: { inboxPinned?: boolean; inboxPlace?: 'groups' | 'dms' | null }): Promise<WaChat> {
    const chat = await this.ask<WaChat>('PATCH', `/whatsapp/chats/${accountId}/${encodeURIComponent(jid)}`, change);
    this.putWaInbox(chat);
    return chat;
  }

  markWaInboxRead(accountId: string, jid: string): void {
    const chat = this.state.data?.waInbox.find((c) => c.accountId === accountId && c.jid === jid);
    if (chat?.unread) this.putWaInbox({ ...chat, unread: 0 });
  }

  sendWhatsApp(accountId: string, jid: string, text: string): Promise<WaSendAnswer> {
    return this.ask<WaSendAnswer>('POST', `/whatsapp/chats/${accountId}/${encodeURIComponent(jid)}/send`, { text });
  }

  async shareWhatsApp(share: WaShare): Promise<SharedMail[]> {
    return this.putMails((await this.ask<{ emails?: SharedMail[] }>('POST', '/whatsapp/share', withComment(share))).emails);
  }

  async waDrafts(): Promise<WaDraft[]> {
    return (await this.request<{ drafts?: WaDraft[] }>('/whatsapp/drafts')).drafts ?? [];
  }

  /** Sends a draft as it stands, or with the user's edited text. */
  sendWaDraft(id: string, text?: string): Promise<WaSendAnswer> {
    return this.ask<WaSendAnswer>('POST', `/whatsapp/drafts/${encodeURIComponent(id)}/send`, text !== undefined ? { text } : {});
  }

  async discardWaDraft(id: string): Promise<void> {
    await this.ask('DELETE', `/whatsapp/drafts/${encodeURIComponent(id)}`);
  }

  qxSide(source: string): Promise<{ messages: unknown[]; pending: unknown }> {
    return this.request(`/qx/side?source=${encodeURIComponent(source)}`);
  }

  qxSideOpen(source: string): Promise<{ message: unknown }> {
    return this.ask('POST', '/qx/side/open', { source });
  }

  qxSideAsk(source: string, text: string, quotedMessageIds: string[] = []): Promise<{ message: unknown }> {
    return this.ask('POST', '/qx/side', { source, text, ...(quotedMessageIds.length ? { quotedMessageIds } : {}) });
  }

  qxSideReply(source: string, tone?: string, quotedMessageIds: string[] = []): Promise<{ drafts: unknown[] }> {
    return this.ask('POST', '/qx/side/reply-for-me', {
      source,
      ...(tone ? { tone } : {}),
      ...(quotedMessageIds.length ? { quotedMessageIds } : {}),
    });
  }

  qxSideSuggest(source: string, messageIds: string[]): Promise<{ suggestions: unknown[] }> {
    return this.ask('POST', '/qx/side/suggest', { source, messageIds });
  }

  qxSideNew(source: string): Promise<unknown> {
    return this.ask('POST', '/qx/side/new', { source });
  }

  qxSidePending(sources: string[]): Promise<unknown> {
    return this.request(`/qx/side/pending?sources=${encodeURIComponent(sources.join(','))}`);
  }

  qxSidePendingRefresh(source: string): Promise<unknown> {
    return this.ask('POST', '/qx/side/pending/refresh', { source });
  }
}
