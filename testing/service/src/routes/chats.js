// New direct and multi-person chats and the personal notes chat, created on demand and kept in the
// directory. Nobody reaches a person they share no space or chat with, nor someone a block stands between.
import { randomUUID } from 'node:crypto';
import { state } from '../state.js';
import { contactsOf, conversation, findPerson } from '../directory.js';
import { fail } from '../http.js';
import { requireUser } from '../sessions.js';
import { conversationMeta } from './bootstrap.js';
import { isBlockedBetween } from './message-requests.js';

const API = '/api/v1';

function directRecord(memberIds) {
  return conversation(randomUUID(), 'direct', null, null, memberIds);
}

function addConversation(record) {
  state.directory.conversations.push(record);
  state.directory.messages[record.id] = [];
  return record;
}

const sameMembers = (a, b) => a.length === b.length && a.every((id) => b.includes(id));

export default function registerChats(app) {
  // POST /chats {userIds: 1 to 50 others, name?}: one person is that person's direct chat, reused or
  // made; two or more make a new multi chat, named when a name of 2 to 120 characters is given.
  app.post(`${API}/chats`, (req) => {
    const user = requireUser(req);
    const given = req.body?.userIds;
    if (!Array.isArray(given) || !given.every((id) => typeof id === 'string')) throw fail(400, 'invalid_request', 'userIds must be a list of ids');
    const ids = [...new Set(given)].filter((id) => id !== user.id);
    if (ids.length < 1 || ids.length > 50) throw fail(400, 'invalid_request', 'userIds holds 1 to 50 other people');
    const reach = contactsOf(user.id);
    for (const id of ids) {
      if (!findPerson(id)) throw fail(404, 'not_found', 'No such person');
      if (isBlockedBetween(user.id, id)) throw fail(403, 'blocked_user', 'Hay un bloqueo activo');
      if (!reach.has(id)) throw fail(403, 'forbidden', 'No puedes escribirle a esta persona');
    }
    if (ids.length === 1) {
      const members = [user.id, ids[0]];
      const existing = state.directory.conversations.find((c) => c.kind === 'direct' && !c.parentId && sameMembers(c.memberIds, members));
      return conversationMeta(existing ?? addConversation(directRecord(members)), user.id);
    }
    const name = req.body?.name == null ? null : String(req.body.name).trim();
    if (name !== null && (name.length < 2 || name.length > 120)) throw fail(400, 'invalid_request', 'name needs 2 to 120 characters');
    const record = conversation(randomUUID(), 'multi', name, null, [user.id, ...ids]);
    return conversationMeta(addConversation(record), user.id);
  });

  // POST /me/notes {}: my notes chat, made when there is none.
  app.post(`${API}/me/notes`, (req) => {
    const user = requireUser(req);
    const existing = state.directory.conversations.find((c) => c.kind === 'direct' && sameMembers(c.memberIds, [user.id]));
    return conversationMeta(existing ?? addConversation(directRecord([user.id])), user.id);
  });
}

