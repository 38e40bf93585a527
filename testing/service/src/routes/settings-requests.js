// The user's own settings, conversation and workspace preferences, and the requests that create,
// join, leave and administer conversations.
import { fail } from '../http.js';
import { state } from '../state.js';
import { conversation, findPerson } from '../directory.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { dndAvailable } from './tree-fixture.js';
import { appendEvent } from './messages.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';

function memberConversation(user, id) {
  const conv = state.directory.conversations.find((c) => c.id === id);
  if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conv;
}

function adminConversation(user, id) {
  const conv = memberConversation(user, id);
  if (!conv.adminIds.includes(user.id)) throw fail(403, 'forbidden', 'Solo administradores');
  return conv;
}

function addConversation(user, { kind = 'group', name = null, workspaceId = null, memberIds = [user.id], ...extra }) {
  const conv = conversation(newId('conv'), kind, name, workspaceId, [...new Set([user.id, ...memberIds])], extra);
  state.directory.conversations.push(conv);
  state.directory.messages[conv.id] = [];
  return conv;
}

function knownPeople(userIds) {
  for (const id of userIds) if (!findPerson(id)) throw fail(404, 'not_found', 'Persona no encontrada');
  return userIds;
}

/** Everyone in the conversation learns at once who is in it and who administers it. */
function membersChanged(conv) {
  appendEvent(conv, { type: 'members.changed', memberIds: conv.memberIds, adminIds: conv.adminIds });
}

function groupName(body, field = 'name') {
  const name = typeof body[field] === 'string' ? body[field].trim() : '';
  if (name.length < 2 || name.length > 120) throw fail(400, 'invalid_request', `${field} needs 2 to 120 characters`);
  return name;
}

function listOf(body, field, max) {
  const list = body[field] ?? [];
  if (!Array.isArray(list) || list.length > max) throw fail(400, 'invalid_request', `${field} holds at most ${max}`);
  return list;
}

function prefsOf(conversationId, userId) {
  const byUser = (state.directory.prefs[conversationId] ??= {});
  return (byUser[userId] ??= { pinnedAt: null, mutedUntil: null, sound: null });
}

export default function registerSettingsRequests(app) {
  app.put(`${API}/me/sleep`, (req) => {
    const user = requireUser(req);
    user.sleep = { ...user.sleep, ...bodyOf(req) };
    // The user's other devices follow at once.
    publishAccountEvent(user.id, { type: 'me.sleep', sleep: user.sleep });
    return { sleep: user.sleep };
  });
  app.put(`${API}/me/dnd`, (req) => {
    const user = requireUser(req);
    if (!dndAvailable()) throw fail(404, 'not_found', 'Not found');
    const { until } = bodyOf(req);
    if (until !== null && (typeof until !== 'string' || Number.isNaN(Date.parse(until)))) throw fail(400, 'invalid_request', 'until is an ISO timestamp or null');
    user.dndUntil = until;
    publishAccountEvent(user.id, { type: 'me.dnd', dndUntil: until });
    return { dndUntil: until };
  });
  app.put(`${API}/me/sounds`, (req) => {
    const user = requireUser(req);
    Object.assign(user, bodyOf(req));
    return { ok: true };
  });
  app.get(`${API}/me/personal-preferences`, (req) => {
    const user = requireUser(req);
    return (user.personalPreferences ??= { sections: [], conversations: {} });
  });
  app.put(`${API}/me/personal-preferences`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    if (!Array.isArray(body.sections) || typeof body.conversations !== 'object' || body.conversations === null) {
      throw fail(400, 'invalid_request', 'sections is a list and conversations an object');
    }
    user.personalPreferences = body;
    return user.personalPreferences;
  });
  app.patch(`${API}/me/personal-preferences`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const held = user.personalPreferences ?? { sections: [], conversations: {} };
    // The task screen's choices arrive one at a time: each keeps the others.
    const issues = body.issues && typeof body.issues === 'object' ? { ...held.issues, ...body.issues } : held.issues;
    user.personalPreferences = { ...held, ...body, ...(issues ? { issues } : {}) };
    return user.personalPreferences;
  });
  app.put(`${API}/conversations/:id/prefs`, (req) => {
    const user = requireUser(req);
    const conv = memberConversation(user, req.params.id);
    const body = bodyOf(req);
    const prefs = prefsOf(conv.id, user.id);
    if ('pinned' in body) prefs.pinnedAt = body.pinned ? nowIso() : null;
    if ('mutedUntil' in body) prefs.mutedUntil = body.mutedUntil;
    if ('sound' in body) prefs.sound = body.sound;
    if ('linkPreviews' in body) {
      if (!['large', 'compact', 'none'].includes(body.linkPreviews)) throw fail(400, 'invalid_request', 'linkPreviews is large, compact or none');
      conv.linkPreviews = body.linkPreviews;
    }
    return { ...prefs, linkPreviews: conv.linkPreviews };
  });
  app.put(`${API}/workspaces/:id/prefs`, (req) => {
    const user = requireUser(req);
    const ws = state.directory.workspaces.find((w) => w.id === req.params.id && w.memberIds.includes(user.id));
    if (!ws) throw fail(404, 'not_found', 'Espacio no encontrado');
    return { pinnedAt: bodyOf(req).pinned ? nowIso() : null };
  });
  app.post(`${API}/directs`, (req) => {
    const user = requireUser(req);
    const [other] = knownPeople([needText(bodyOf(req), 'userId', 64)]);
    const held = state.directory.conversations.find(
      (c) => c.kind === 'direct' && c.memberIds.length === 2 && c.memberIds.includes(user.id) && c.memberIds.includes(other),
    );
    return held ?? addConversation(user, { kind: 'direct', memberIds: [user.id, other], adminIds: [] });
  });
  app.post(`${API}/workspaces`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const ws = {
      id: newId('ws'),
      name: needText(body, 'name', 120),
      isOrgHome: false,
      organizationIds: [user.orgId],
      owningOrgId: user.orgId,
      counterpartName: body.counterpartName ?? null,
      memberIds: [user.id],
      roles: { [user.id]: 'owner' },
    };
    state.directory.workspaces.push(ws);
    return { id: ws.id };
  });
  app.post(`${API}/workspaces/:id/conversations`, (req) => {
    const user = requireUser(req);
    const ws = state.directory.workspaces.find((w) => w.id === req.params.id && w.memberIds.includes(user.id));
    if (!ws) throw fail(404, 'not_found', 'Espacio no encontrado');
    const body = bodyOf(req);
    if (!['group', 'internal'].includes(body.kind)) throw fail(400, 'invalid_request', 'kind is group or internal');
    return addConversation(user, {
      kind: body.kind,
      name: needText(body, 'name', 120),
      workspaceId: ws.id,
      level: body.level ?? null,
      memberIds: [user.id, ...knownPeople(body.memberIds ?? [])],
    });
  });
  app.post(`${API}/groups`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const name = groupName(body);
    const memberIds = knownPeople(listOf(body, 'memberIds', 500));
    listOf(body, 'inviteEmails', 50);
    if (typeof body.internal !== 'boolean') throw fail(400, 'invalid_request', 'internal is true or false');
    const target = body.target ?? {};
    let workspaceId;
    if (target.kind === 'org') {
      const home = state.directory.workspaces.find((w) => w.isOrgHome && w.owningOrgId === target.orgId && w.memberIds.includes(user.id));
      if (!home) throw fail(404, 'not_found', 'Organización no encontrada');
      workspaceId = home.id;
    } else if (target.kind === 'workspace') {
      const ws = state.directory.workspaces.find((w) => w.id === target.workspaceId && w.memberIds.includes(user.id));
      if (!ws) throw fail(404, 'not_found', 'Espacio no encontrado');
      workspaceId = ws.id;
    } else if (target.kind === 'company') {
      const companyName = groupName(target, 'companyName');
      const ws = {
        id: newId('ws'), name: companyName, isOrgHome: false, organizationIds: [target.orgId ?? user.orgId], owningOrgId: target.orgId ?? user.orgId,
        counterpartName: companyName, memberIds: [user.id], roles: { [user.id]: 'owner' },
      };
      state.directory.workspaces.push(ws);
      workspaceId = ws.id;
    } else {
      throw fail(400, 'invalid_request', 'target is org, workspace or company');
    }
    const conv = addConversation(user, {
      kind: body.internal ? 'internal' : 'group',
      name,
      workspaceId,
      memberIds: [user.id, ...memberIds],
      ...(body.internal ? { internalOrgId: target.orgId ?? user.orgId } : {}),
    });
    const ws = state.directory.workspaces.find((w) => w.id === workspaceId);
    for (const id of memberIds) if (!ws.memberIds.includes(id)) ws.memberIds.push(id);
    const answer = { conversationId: conv.id };
    if (body.shareLink) {
      const token = newId('tok');
      const code = `${token.slice(-4)}-${token.slice(-8, -4)}`.toUpperCase();
      answer.inviteCode = code;
      answer.inviteUrl = `${app.options?.https ? 'https' : 'http'}://${req.headers.host}/invite/${token}`;
    }
    return answer;
  });
  app.post(`${API}/conversations/:id/archive`, (req) => {
    const conv = adminConversation(requireUser(req), req.params.id);
    conv.archivedAt = nowIso();
    return { ok: true };
  });
  app.delete(`${API}/conversations/:id/avatar`, (req) => {
    const conv = adminConversation(requireUser(req), req.params.id);
    conv.avatarUrl = null;
    return { ok: true };
  });
  app.post(`${API}/conversations/:id/members`, (req) => {
    const conv = memberConversation(requireUser(req), req.params.id);
    const body = bodyOf(req);
    if (!['now', 'all'].includes(body.history)) throw fail(400, 'invalid_request', 'history is now or all');
    const userIds = needList(body, 'userIds');
    if (userIds.length < 1 || userIds.length > 200) throw fail(400, 'invalid_request', 'userIds holds 1 to 200');
    conv.memberIds = [...new Set([...conv.memberIds, ...knownPeople(userIds)])];
    membersChanged(conv);
    return { memberIds: conv.memberIds };
  });
  app.delete(`${API}/conversations/:id/members/:userId`, (req) => {
    const user = requireUser(req);
    const conv = req.params.userId === user.id ? memberConversation(user, req.params.id) : adminConversation(user, req.params.id);
    if (req.params.userId !== user.id && req.params.userId === conv.createdBy) throw fail(403, 'forbidden', 'No se puede sacar a quien creó el grupo');
    conv.memberIds = conv.memberIds.filter((id) => id !== req.params.userId);
    conv.adminIds = conv.adminIds.filter((id) => id !== req.params.userId);
    membersChanged(conv);
    return { memberIds: conv.memberIds };
  });
  app.put(`${API}/conversations/:id/members/:userId/admin`, (req) => {
    const conv = adminConversation(requireUser(req), req.params.id);
    if (!conv.memberIds.includes(req.params.userId)) throw fail(404, 'not_found', 'No es miembro');
    const admin = bodyOf(req).admin === true;
    conv.adminIds = admin ? [...new Set([...conv.adminIds, req.params.userId])] : conv.adminIds.filter((id) => id !== req.params.userId);
    membersChanged(conv);
    return { adminIds: conv.adminIds };
  });
  app.get(`${API}/organizations/:id/oversight`, (req) => {
    const user = requireUser(req);
    const org = state.directory.organizations.find((o) => o.id === req.params.id);
    if (!org || !['owner', 'admin'].includes(org.roles[user.id])) throw fail(403, 'forbidden', 'Solo administradores');
    const groups = state.directory.conversations
      .filter((c) => c.workspaceId && state.directory.workspaces.some((w) => w.id === c.workspaceId && w.organizationIds.includes(org.id)))
      .map((c) => {
        const ws = state.directory.workspaces.find((w) => w.id === c.workspaceId);
        const messages = state.directory.messages[c.id] ?? [];
        return {
          workspaceId: c.workspaceId,
          workspaceName: ws?.name ?? null,
          organizationIds: ws?.organizationIds ?? [],
          conversationId: c.id,
          name: c.name,
          kind: c.kind,
          iAmMember: c.memberIds.includes(user.id),
          myOrgMemberIds: c.memberIds.filter((id) => findPerson(id)?.orgId === org.id),
          memberCount: c.memberIds.length,
          lastMessageAt: messages[messages.length - 1]?.createdAt ?? null,
        };
      });
    return { groups };
  });
}
