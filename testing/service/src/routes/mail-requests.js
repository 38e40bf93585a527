// Mails shared into conversations with their comments, replies and tasks, mail pins, the WhatsApp
// inbox, sending, sharing and drafts.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText, newId, nowIso } from './feature-kit.js';
import { applyChatPatch, publicChat, servedChat } from './whatsapp.js';
import { publishAccountEvent } from '../socket.js';
import { MAX_WA_TEXT, sendOutcome, sharedMessageIds } from './whatsapp-chat.js';
import { makeIssue } from './task-requests.js';
import { liveMail } from './mailbox.js';
import { appendEvent, findConversation, memberConversation, storeMessage } from './messages.js';

const API = '/api/v1';

function seed() {
  return { shared: new Map(), comments: new Map(), pins: {}, drafts: [] };
}

defineSlice('mail', seed);

function summary({ body: _body, ...rest }) {
  return { ...rest, full: false, body: rest.snippet };
}

function sharedFor(user, id) {
  const mail = state.mail.shared.get(id);
  if (!mail) throw fail(404, 'not_found', 'Correo no disponible');
  memberConversation(user, mail.conversationId);
  return mail;
}

/** Everyone in the mail's conversation hears of its new status, comment count or task. */
function mailUpdated(mail) {
  const conversation = findConversation(mail.conversationId);
  if (conversation) appendEvent(conversation, { type: 'mail.updated', email: { ...mail } });
}

const MAX_SHARE_CHATS = 10;

/** The card's system message: what the conversation lists preview and the card finds its mail by. */
function sharedMessageBody(record) {
  if (record.provider === 'whatsapp') {
    return { k: 'wa.shared', emailId: record.id, chatName: record.wa?.chatName ?? null, text: record.snippet || '…', comment: record.comment };
  }
  return { k: 'mail.shared', emailId: record.id, subject: record.subject ?? '', from: record.from?.name || record.from?.email || null, comment: record.comment };
}

/** One shared item per chat, each announced by its system message. */
export function shareInto(user, source, conversationIds, comment) {
  if (!Array.isArray(conversationIds) || conversationIds.length === 0 || conversationIds.length > MAX_SHARE_CHATS) {
    throw fail(400, 'invalid_request', `conversationIds holds 1 to ${MAX_SHARE_CHATS} chats`);
  }
  const conversations = conversationIds.map((conversationId) => memberConversation(user, conversationId));
  return conversations.map((conversation) => {
    const conversationId = conversation.id;
    const record = {
      ...source,
      id: newId('sm'),
      conversationId,
      sharedBy: user.id,
      comment: comment ?? null,
      createdAt: nowIso(),
      direction: source.direction ?? (source.box === 'sent' ? 'out' : 'in'),
      // A reply goes through the sharer's own mailbox.
      accountEmail: source.provider === 'whatsapp' ? null : user.email,
      full: true,
      status: 'waiting',
      scheduledReply: null,
      issueId: null,
      commentCount: 0,
      lastComments: [],
    };
    state.mail.shared.set(record.id, record);
    storeMessage(conversation, user.id, { kind: 'system', body: JSON.stringify(sharedMessageBody(record)) });
    return record;
  });
}

function ownChat(user, req) {
  const chat = servedChat(user.id, req.params.accountId, req.params.jid);
  if (!chat) throw fail(404, 'not_found', 'Chat no disponible');
  return chat;
}

export default function registerMailRequests(app) {
  app.post(`${API}/mail/share`, (req) => {
    const user = requireUser(req);
    const { provider, messageId, conversationIds, comment } = bodyOf(req);
    const mail = liveMail(user, provider, messageId);
    return { emails: shareInto(user, { ...mail, messageId: mail.id, threadKey: mail.threadId }, conversationIds, comment) };
  });
  app.get(`${API}/mail/shared`, (req) => {
    const user = requireUser(req);
    const wanted = (req.query.get('ids') ?? '').split(',').filter(Boolean);
    if (wanted.length > 50) throw fail(400, 'invalid_request', 'At most 50 ids');
    const emails = [];
    for (const id of wanted) {
      try {
        emails.push(summary(sharedFor(user, id)));
      } catch {
        // A mail the person cannot see is left out of the answer.
      }
    }
    return { emails };
  });
  app.get(`${API}/mail/shared/:id`, (req) => sharedFor(requireUser(req), req.params.id));
  app.get(`${API}/mail/shared/:id/original`, (req) => {
    const mail = sharedFor(requireUser(req), req.params.id);
    return { headers: { subject: mail.subject }, body: mail.body };
  });
  app.get(`${API}/mail/shared/:id/html`, (req) => ({ html: `<p>${sharedFor(requireUser(req), req.params.id).body}</p>` }));
  app.get(`${API}/mail/shared/:id/comments`, (req) => {
    const mail = sharedFor(requireUser(req), req.params.id);
    return { comments: state.mail.comments.get(mail.id) ?? [] };
  });
  app.post(`${API}/mail/shared/:id/comments`, (req) => {
    const user = requireUser(req);
    const mail = sharedFor(user, req.params.id);
    const list = state.mail.comments.get(mail.id) ?? [];
    list.push({ id: newId('mc'), authorId: user.id, body: needText(bodyOf(req), 'body', 4000), createdAt: nowIso() });
    state.mail.comments.set(mail.id, list);
    mail.commentCount = list.length;
    mail.lastComments = list.slice(-3);
    mailUpdated(mail);
    const { scheduledReply: _s, ...email } = mail;
    return { email };
  });
  app.post(`${API}/mail/shared/:id/draft`, (req) => {
    sharedFor(requireUser(req), req.params.id);
    return { body: bodyOf(req).lang === 'en' ? 'Thank you, we will reply shortly.' : 'Gracias, respondemos en breve.' };
  });
  app.post(`${API}/mail/shared/:id/reply`, (req) => {
    const user = requireUser(req);
    const mail = sharedFor(user, req.params.id);
    // The reply goes through the sharer's own mailbox.
    if (mail.provider === 'whatsapp' || mail.sharedBy !== user.id) throw fail(403, 'forbidden', 'Solo quien lo compartió puede responder');
    const body = bodyOf(req);
    needText(body, 'body', 20_000);
    const cc = body.cc ?? [];
    if (!Array.isArray(cc) || cc.length > 20 || cc.some((a) => typeof a !== 'string' || !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(a))) throw fail(400, 'invalid_request', 'cc: up to 20 addresses');
    const files = body.attachmentIds ?? [];
    if (!Array.isArray(files) || files.length > 10) throw fail(400, 'invalid_request', 'attachmentIds: up to 10');
    if (body.sendAt !== undefined && !(Date.parse(body.sendAt) > Date.now())) throw fail(400, 'invalid_request', 'sendAt must be ahead');
    if (body.sendAt) {
      mail.status = 'scheduled';
      mail.scheduledReply = { sendAt: body.sendAt };
    } else {
      mail.status = 'replied';
      mail.repliedBy = user.id;
      mail.repliedAt = nowIso();
    }
    mailUpdated(mail);
    return mail;
  });
  app.delete(`${API}/mail/shared/:id/reply`, (req) => {
    const mail = sharedFor(requireUser(req), req.params.id);
    if (mail.status === 'scheduled') {
      mail.status = 'waiting';
      mail.scheduledReply = null;
    }
    mailUpdated(mail);
    return mail;
  });
  app.post(`${API}/mail/shared/:id/task`, (req) => {
    const user = requireUser(req);
    const mail = sharedFor(user, req.params.id);
    const { title, ownerId = null, dueDate = null, closeOnReply = false } = bodyOf(req);
    const conversation = memberConversation(user, mail.conversationId);
    if (ownerId !== null && !conversation.memberIds.includes(ownerId)) throw fail(400, 'invalid_request', 'ownerId is a member of the chat');
    if (dueDate !== null && !/^\d{4}-\d{2}-\d{2}$/.test(dueDate)) throw fail(400, 'invalid_request', 'dueDate is YYYY-MM-DD');
    const issue = makeIssue(user, { title }, { conversationId: mail.conversationId, assigneeIds: ownerId ? [ownerId] : [], dueDate, closeOnReply: closeOnReply === true, mailId: mail.id });
    mail.issueId = issue.id;
    mailUpdated(mail);
    return { email: mail, issueId: issue.id };
  });
  app.post(`${API}/mail/shared/:id/forward`, (req) => {
    const user = requireUser(req);
    const mail = sharedFor(user, req.params.id);
    const { conversationIds, comment } = bodyOf(req);
    return { emails: shareInto(user, mail, conversationIds, comment) };
  });
  app.put(`${API}/mail/pins`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    needText(body, 'threadKey', 300);
    if (typeof (body.subject ?? '') !== 'string' || (body.subject ?? '').length > 300) throw fail(400, 'invalid_request', 'subject holds at most 300 characters');
    const pins = (state.mail.pins[user.id] ??= []);
    let pin = pins.find((p) => p.threadKey === body.threadKey);
    if (!pin) {
      pin = { provider: body.provider, threadKey: body.threadKey, messageId: body.messageId, subject: body.subject, from: body.from ?? null, date: body.date ?? null, mainPinnedAt: null, mailPinnedAt: null };
      pins.push(pin);
    }
    if ('main' in body) pin.mainPinnedAt = body.main ? nowIso() : null;
    if ('mail' in body) pin.mailPinnedAt = body.mail ? nowIso() : null;
    state.mail.pins[user.id] = pins.filter((p) => p.mainPinnedAt || p.mailPinnedAt);
    return { pins: state.mail.pins[user.id] };
  });

  app.patch(`${API}/whatsapp/chats/:accountId/:jid`, (req) => {
    const user = requireUser(req);
    const chat = ownChat(user, req);
    applyChatPatch(chat, bodyOf(req));
    const answer = publicChat(chat);
    publishAccountEvent(user.id, { type: 'wa.inbox', chat: answer });
    return answer;
  });
  app.post(`${API}/whatsapp/chats/:accountId/:jid/send`, (req) => {
    const chat = ownChat(requireUser(req), req);
    const text = needText(bodyOf(req), 'text', MAX_WA_TEXT);
    return sendOutcome(chat, text);
  });
  app.post(`${API}/whatsapp/share`, (req) => {
    const user = requireUser(req);
    const { accountId, jid, messageId, messageIds, conversationIds, comment } = bodyOf(req);
    const chat = servedChat(user.id, accountId, jid);
    if (!chat) throw fail(404, 'not_found', 'Chat no disponible');
    const wanted = sharedMessageIds(messageIds, messageId);
    const items = (state.whatsapp.messages[jid] ?? []).filter((m) => wanted.includes(m.id));
    if (items.length === 0) throw fail(404, 'not_found', 'Mensaje no disponible');
    const source = {
      provider: 'whatsapp',
      subject: chat.name,
      snippet: items[0]?.body ?? '',
      body: items.map((m) => m.body).join('\n'),
      wa: { accountKind: 'personal', isGroup: chat.isGroup, chatName: chat.name, items: items.map((m) => ({ waMessageId: m.id, fromMe: m.fromMe, author: m.author, sentAt: m.sentAt, text: m.body, attachmentId: null })) },
    };
    return { emails: shareInto(user, source, conversationIds, comment) };
  });
  app.get(`${API}/whatsapp/drafts`, (req) => {
    const user = requireUser(req);
    return { drafts: state.mail.drafts.filter((d) => d.ownerId === user.id).map(({ ownerId: _owner, ...d }) => d) };
  });
  app.post(`${API}/whatsapp/drafts/:id/send`, (req) => {
    const user = requireUser(req);
    const draft = state.mail.drafts.find((d) => d.id === req.params.id && d.ownerId === user.id);
    if (!draft) throw fail(404, 'not_found', 'Borrador no encontrado');
    const { text } = bodyOf(req);
    if (text !== undefined) needText({ text }, 'text', MAX_WA_TEXT);
    state.mail.drafts = state.mail.drafts.filter((d) => d !== draft);
    return { status: 'sent' };
  });
  app.delete(`${API}/whatsapp/drafts/:id`, (req) => {
    const user = requireUser(req);
    const draft = state.mail.drafts.find((d) => d.id === req.params.id && d.ownerId === user.id);
    if (!draft) throw fail(404, 'not_found', 'Borrador no encontrado');
    state.mail.drafts = state.mail.drafts.filter((d) => d !== draft);
    return { ok: true };
  });
}
