// Branch conversations of a message: threads (derive), private side chats, and the return of a
// branch's result into its parent, with the summary the service suggests for it.
import { fail } from '../http.js';
import { state } from '../state.js';
import { conversation, findPerson } from '../directory.js';
import { requireUser } from '../sessions.js';
import { memberConversation, messagesOf, storeMessage } from './messages.js';
import { isBlockedBetween } from './message-requests.js';
import { bodyOf, needList, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';
const KINDS = ['same', 'internal', 'directive'];

function trimmedText(body, name, min, max) {
  const value = typeof body[name] === 'string' ? body[name].trim() : '';
  if (value.length < min || value.length > max) throw fail(400, 'invalid_request', `${name} needs ${min} to ${max} characters`);
  return value;
}

function addBranch(user, fields) {
  const { kind = 'group', name = null, workspaceId = null, memberIds, ...extra } = fields;
  const record = conversation(newId('conv'), kind, name, workspaceId, [...new Set([user.id, ...memberIds])], extra);
  state.directory.conversations.push(record);
  state.directory.messages[record.id] = [];
  return record;
}

/** Who a thread of the kind reaches: everyone, the user's own company, or the space's leads. */
function threadMembers(user, parent, kind, authorId) {
  if (kind === 'same') return parent.memberIds;
  if (kind === 'internal') return parent.memberIds.filter((id) => findPerson(id)?.orgId === user.orgId);
  const space = state.directory.workspaces.find((w) => w.id === parent.workspaceId);
  const leads = Object.entries(space?.roles ?? {}).filter(([, role]) => role === 'owner' || role === 'admin').map(([id]) => id);
  return [...leads, authorId].filter((id) => id && parent.memberIds.includes(id));
}

const lastText = (conversationId) => [...messagesOf(conversationId)].reverse().find((m) => m.kind === 'text' && !m.deletedAt) ?? null;

/** The suggested summary of a branch: the model's with consent, else the last thing said there. */
function suggestion(branch, aiConsent) {
  const texts = messagesOf(branch.id).filter((m) => m.kind === 'text' && !m.deletedAt);
  if (aiConsent && texts.length > 0) {
    return { summary: `Resumen: ${texts.map((m) => m.body.trim()).join(' / ')}`.slice(0, 4000), source: 'ai' };
  }
  return { summary: lastText(branch.id)?.body ?? '', source: 'fallback' };
}

export default function registerBranches(app) {
  app.post(`${API}/conversations/:id/derive`, (req) => {
    const user = requireUser(req);
    const parent = memberConversation(user, req.params.id);
    const body = bodyOf(req);
    const name = trimmedText(body, 'name', 2, 120);
    const kind = KINDS.includes(body.kind) ? body.kind : null;
    if (!kind) throw fail(400, 'invalid_request', 'kind is same, internal or directive');
    if (kind !== 'same' && !parent.workspaceId) throw fail(400, 'invalid_request', 'Only workspace chats have teams and leads');
    const reason = body.reason == null ? null : String(body.reason).trim();
    if (reason && reason.length > 300) throw fail(400, 'invalid_request', 'reason holds at most 300 characters');
    const message = messagesOf(parent.id).find((m) => m.id === body.messageId);
    if (!message) throw fail(404, 'not_found', 'Mensaje no encontrado');
    const thread = addBranch(user, {
      kind: parent.kind === 'internal' ? 'internal' : 'group',
      name,
      workspaceId: parent.workspaceId,
      parentId: parent.id,
      parentMessageId: message.id,
      parentMessageSeq: message.seq,
      deriveKind: kind,
      deriveReason: reason || null,
      memberIds: threadMembers(user, parent, kind, message.authorId),
    });
    // The thread starts with the message it grew from.
    storeMessage(thread, user.id, {
      kind: 'system',
      body: JSON.stringify({ k: 'derived.from', parentId: parent.id, messageId: message.id, messageSeq: message.seq, kind }),
    });
    return thread;
  });

  app.post(`${API}/conversations/:id/side`, (req) => {
    const user = requireUser(req);
    const parent = memberConversation(user, req.params.id);
    const body = bodyOf(req);
    const userIds = needList(body, 'userIds');
    if (userIds.length < 1 || userIds.length > 20) throw fail(400, 'invalid_request', 'userIds holds 1 to 20');
    if (!!body.messageId === !!body.issueId) throw fail(400, 'invalid_request', 'Exactly one of messageId and issueId');
    for (const id of userIds) {
      if (!findPerson(id)) throw fail(404, 'not_found', 'Persona no encontrada');
      if (isBlockedBetween(user.id, id)) throw fail(403, 'blocked_user', 'Hay un bloqueo activo');
    }
    const question = body.question == null ? null : trimmedText(body, 'question', 1, 4000);
    const message = body.messageId ? messagesOf(parent.id).find((m) => m.id === body.messageId) : null;
    if (body.messageId && !message) throw fail(404, 'not_found', 'Mensaje no encontrado');
    const side = addBranch(user, {
      kind: 'multi',
      parentId: parent.id,
      parentMessageId: message?.id ?? null,
      parentMessageSeq: message?.seq ?? null,
      sideIssueId: body.issueId ?? null,
      deriveKind: 'side',
      memberIds: userIds,
    });
    storeMessage(side, user.id, {
      kind: 'system',
      body: JSON.stringify({
        k: 'side.started', parentName: parent.name ?? '', authorName: findPerson(message?.authorId)?.name ?? '', excerpt: (message?.body ?? '').slice(0, 140),
      }),
    });
    if (question) storeMessage(side, user.id, { body: question });
    return side;
  });

  app.post(`${API}/conversations/:id/return/suggest`, (req) => {
    const branch = memberConversation(requireUser(req), req.params.id);
    if (!branch.parentId) throw fail(409, 'not_derived', 'La conversación no tiene origen');
    // The request log keeps who asked with which consent.
    return suggestion(branch, bodyOf(req).aiConsent === true);
  });

  app.post(`${API}/conversations/:id/return`, (req) => {
    const user = requireUser(req);
    const branch = memberConversation(user, req.params.id);
    const summary = trimmedText(bodyOf(req), 'summary', 2, 4000);
    const parent = branch.parentId ? state.directory.conversations.find((c) => c.id === branch.parentId) : null;
    if (!parent) throw fail(409, 'not_derived', 'La conversación no tiene origen');
    if (branch.returnedAt) throw fail(409, 'already_returned', 'El resultado ya se publicó');
    if (!parent.memberIds.includes(user.id)) throw fail(403, 'forbidden', 'No estás en la conversación de origen');
    storeMessage(parent, user.id, { body: summary, mergedFrom: branch.id, mergedKind: branch.deriveKind });
    branch.returnedAt = nowIso();
    return { parentId: parent.id };
  });

}
