// New direct chats and the personal notes chat, created on demand and kept in the directory.
import { randomUUID } from 'node:crypto';
import { state } from '../state.js';
import { conversation, findPerson } from '../directory.js';
import { fail } from '../http.js';
import { requireUser } from '../sessions.js';
import { conversationMeta } from './bootstrap.js';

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
  // POST /chats {userIds: [one id]}: the direct chat with that person, made when there is none.
  app.post(`${API}/chats`, (req) => {
    const user = requireUser(req);
    const ids = Array.isArray(req.body?.userIds) ? req.body.userIds : [];
    if (ids.length !== 1 || typeof ids[0] !== 'string') throw fail(400, 'bad_request', 'userIds needs one id');
    const other = findPerson(ids[0]);
    if (!other || other.id === user.id) throw fail(404, 'not_found', 'No such person');
    const members = [user.id, other.id];
    const existing = state.directory.conversations.find((c) => c.kind === 'direct' && !c.parentId && sameMembers(c.memberIds, members));
    return conversationMeta(existing ?? addConversation(directRecord(members)), user.id);
  });

  // POST /me/notes {}: my notes chat, made when there is none.
  app.post(`${API}/me/notes`, (req) => {
    const user = requireUser(req);
    const existing = state.directory.conversations.find((c) => c.kind === 'direct' && sameMembers(c.memberIds, [user.id]));
    return conversationMeta(existing ?? addConversation(directRecord([user.id])), user.id);
  });
}

