// Read markers: one per person and conversation, each change raising its revision so that clients
// can order confirmations that cross on the way. Marking a conversation read never moves the marker
// back; marking a message unread puts the marker just before it.
import { fail } from '../http.js';
import { requireUser } from '../sessions.js';
import { state } from '../state.js';
import { findConversation, memberConversation, messagesOf } from './messages.js';

const API = '/api/v1';

function lastSeq(conversationId) {
  const list = messagesOf(conversationId);
  return list[list.length - 1]?.seq ?? 0;
}

function markerOf(conversationId, userId) {
  const reads = (state.directory.reads[conversationId] ??= {});
  reads[userId] ??= { seq: 0, revision: 0 };
  return reads[userId];
}

/** Unread messages after the marker that mention the person or everyone. */
export function unreadMentions(conversationId, userId, marker) {
  return messagesOf(conversationId).filter(
    (m) => m.seq > marker && m.authorId !== userId && (m.mentions ?? []).some((x) => x.userId === userId || x.userId === 'all'),
  ).length;
}

function seqOf(body, min) {
  const seq = body?.seq;
  if (!Number.isInteger(seq) || seq < min) throw fail(400, 'bad_request', 'seq inválido');
  return seq;
}

function markRead(conversation, userId, seq) {
  const marker = markerOf(conversation.id, userId);
  const target = Math.min(seq, lastSeq(conversation.id));
  if (target > marker.seq) {
    marker.seq = target;
    marker.revision += 1;
  }
  return marker;
}

export default function registerReads(app) {
  app.post(`${API}/conversations/:id/read`, (req) => {
    const user = requireUser(req);
    const conversation = memberConversation(user, req.params.id);
    const marker = markRead(conversation, user.id, seqOf(req.body, 0));
    return { lastReadSeq: marker.seq, readRevision: marker.revision, unreadMentions: unreadMentions(conversation.id, user.id, marker.seq) };
  });

  app.post(`${API}/conversations/:id/unread`, (req) => {
    const user = requireUser(req);
    const conversation = memberConversation(user, req.params.id);
    const seq = seqOf(req.body, 1);
    const marker = markerOf(conversation.id, user.id);
    const target = Math.min(marker.seq, seq - 1);
    if (target !== marker.seq) {
      marker.seq = target;
      marker.revision += 1;
    }
    return { lastReadSeq: marker.seq, readRevision: marker.revision };
  });

  // The conversation and its threads (never private side chats), each up to its own number.
  app.post(`${API}/conversations/:id/read-tree`, (req) => {
    const user = requireUser(req);
    const root = memberConversation(user, req.params.id);
    const items = req.body?.items;
    if (!Array.isArray(items) || items.length < 1 || items.length > 200) throw fail(400, 'bad_request', 'items inválidos');
    const marked = [];
    for (const item of items) {
      const conversation = findConversation(item?.conversationId);
      const inTree = conversation && (conversation.id === root.id || (conversation.parentId === root.id && conversation.deriveKind !== 'side'));
      if (!inTree || !conversation.memberIds.includes(user.id)) continue;
      const marker = markRead(conversation, user.id, seqOf(item, 0));
      marked.push({ conversationId: conversation.id, lastReadSeq: marker.seq, readRevision: marker.revision });
    }
    return { marked };
  });
}
