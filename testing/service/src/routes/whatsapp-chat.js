// One WhatsApp chat's messages as the chat view uses them: media that arrives late or fails and is
// fetched again, replies whose outcome a test picks (sent, queued or failed), and the drafts an AI or a
// CRM leaves for the user.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { ids } from '../directory.js';
import { bodyOf, newId, nowIso } from './feature-kit.js';
import { servedChat } from './whatsapp.js';

const API = '/api/v1';
export const MAX_WA_TEXT = 4000;
const MAX_SHARED_MESSAGES = 50;
const MEDIA_STATES = ['pending', 'ready', 'failed'];

defineSlice('waChat', () => ({ sendOutcomes: [] }));

export function mediaAttachment(accountId, jid, messageId, name = 'foto.png') {
  return {
    id: `wa-${messageId}`,
    name,
    contentType: 'image/png',
    kind: 'image',
    url: `${API}/whatsapp/media/${encodeURIComponent(accountId)}/${encodeURIComponent(jid)}/${encodeURIComponent(messageId)}`,
  };
}

function media(accountId, jid, messageId, status) {
  if (!status) return null;
  if (!MEDIA_STATES.includes(status)) throw fail(400, 'invalid_request', 'media is pending, ready or failed');
  return { status, attachment: status === 'ready' ? mediaAttachment(accountId, jid, messageId) : null };
}

function messagesOf(jid) {
  state.whatsapp.messages[jid] ??= [];
  return state.whatsapp.messages[jid];
}

/** The next outcome a test asked for, else "sent"; a sent reply joins the chat's messages. */
export function sendOutcome(chat, text) {
  const outcome = state.waChat.sendOutcomes.shift() ?? { status: 'sent' };
  if (outcome.status === 'failed') return { status: 'failed', error: outcome.error ?? null };
  if (outcome.status === 'queued') return { status: 'queued' };
  const message = { id: newId('wa-out'), fromMe: true, author: null, body: text, sentAt: nowIso(), media: null };
  messagesOf(chat.jid).push(message);
  chat.lastMessageAt = message.sentAt;
  chat.lastPreview = text;
  return { status: 'sent', messageId: message.id };
}

/** The ids a share names: `messageIds` (1 to 50) or the single `messageId`. */
export function sharedMessageIds(messageIds, messageId) {
  if (messageIds !== undefined) {
    const valid = Array.isArray(messageIds) && messageIds.length >= 1 && messageIds.length <= MAX_SHARED_MESSAGES && messageIds.every((id) => typeof id === 'string' && id);
    if (!valid) throw fail(400, 'invalid_request', `messageIds holds 1 to ${MAX_SHARED_MESSAGES} ids`);
    return messageIds;
  }
  if (typeof messageId !== 'string' || !messageId) throw fail(400, 'invalid_request', 'messageId or messageIds is required');
  return [messageId];
}

function ownerOf(accountId) {
  return state.whatsapp.accounts.find((a) => a.id === accountId)?.ownerId ?? null;
}

export default function registerWhatsappChat(app) {
  // Asks the phone for a message's media again; the double has it at once.
  app.post(`${API}/whatsapp/media/:accountId/:jid/:messageId`, (req) => {
    const user = requireUser(req);
    const { accountId, jid, messageId } = req.params;
    if (!servedChat(user.id, accountId, jid)) throw fail(404, 'not_found', 'Chat no disponible');
    const message = messagesOf(jid).find((m) => m.id === messageId);
    if (!message?.media) throw fail(404, 'not_found', 'Sin adjunto');
    message.media = media(accountId, jid, messageId, 'ready');
    return { media: message.media };
  });

  if (!app.options.test) return;

  // Appends messages to a chat, oldest first: {messages: [{fromMe, author, body, media, minutesAgo}], notify}.
  // `media` is the status of an image it carries; `notify` tells the owner that the chat changed.
  app.post('/__test/whatsapp/chats/:accountId/:jid/messages', (req) => {
    const { accountId, jid } = req.params;
    const found = state.whatsapp.chats.find((c) => c.accountId === accountId && c.jid === jid);
    if (!found) throw fail(404, 'not_found', 'No such chat');
    const body = bodyOf(req);
    const list = Array.isArray(body.messages) ? body.messages : [];
    const added = list.map((m, i) => {
      const id = typeof m.id === 'string' ? m.id : newId('wa-msg');
      const sentAt = new Date(Date.now() - (Number(m.minutesAgo) || list.length - i) * 60_000).toISOString();
      return { id, fromMe: Boolean(m.fromMe), author: m.author ?? null, body: m.body ?? '', sentAt, media: media(accountId, jid, id, m.media) };
    });
    messagesOf(jid).push(...added);
    if (body.notify) publishAccountEvent(ownerOf(accountId), { type: 'whatsapp.updated', accountId, jid });
    return { messages: added };
  });

  // The outcomes of the next replies, in order: {outcomes: [{status: sent|queued|failed, error}]}.
  app.post('/__test/whatsapp/send', (req) => {
    const outcomes = Array.isArray(bodyOf(req).outcomes) ? bodyOf(req).outcomes : [];
    state.waChat.sendOutcomes.push(...outcomes);
    return { pending: state.waChat.sendOutcomes.length };
  });

  // Drafts left for a user (Ana unless named): {userId, drafts: [{to, account, source, text}]}; she hears wa.drafts.
  app.post('/__test/whatsapp/drafts', (req) => {
    const body = bodyOf(req);
    const userId = body.userId ?? ids.ana;
    const added = (Array.isArray(body.drafts) ? body.drafts : []).map((d) => ({
      id: d.id ?? newId('wad'),
      ownerId: userId,
      to: d.to ?? null,
      account: d.account ?? null,
      source: d.source ?? null,
      text: d.text ?? '',
    }));
    state.mail.drafts.push(...added);
    publishAccountEvent(userId, { type: 'wa.drafts' });
    return { drafts: added.map(({ ownerId: _owner, ...d }) => d) };
  });
}
