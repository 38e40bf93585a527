// GET /bootstrap: everything the signed-in person sees at once, built from the directory.
import { state } from '../state.js';
import { callAsSeenBy, contactsOf } from '../directory.js';
import { requireUser } from '../sessions.js';
import { waInboxFor } from './whatsapp.js';
import { applyBootstrapOverrides } from './bootstrap-overrides.js';
import { missedCallsOf } from './call-history.js';
import { unreadMentions } from './reads.js';
import { dndAvailable } from './tree-fixture.js';

const API = '/api/v1';
const PREVIEW_LENGTH = 140;

function publicPerson(p) {
  return {
    id: p.id,
    name: p.name,
    kind: p.kind,
    orgId: p.orgId,
    title: p.title,
    area: p.area,
    guest: p.guest,
    guestUntil: p.guestUntil,
    // People are found by their address in the pickers that invite.
    email: p.email ?? null,
    sleep: p.sleep,
    avatarUrl: p.avatarUrl ?? null,
    // The profile's optional details and the availability travel only once set.
    ...Object.fromEntries(['phone', 'company', 'bio', 'availability'].filter((f) => p[f] != null).map((f) => [f, p[f]])),
  };
}

function me(p) {
  return {
    ...publicPerson(p),
    email: p.email,
    primaryOrgId: p.orgId,
    // A service without do-not-disturb sends no such field.
    ...(dndAvailable() ? { dndUntil: p.dndUntil ?? null } : {}),
    availability: p.availability ?? { mode: 'available' },
    messageSound: 'pop',
    ringtone: 'clasico',
    aiConsent: p.aiConsent === true,
  };
}

/** The first code units of a text, cut before a surrogate pair rather than through it. */
function cut(text, units) {
  if (text.length <= units) return text;
  const code = text.charCodeAt(units - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? units - 1 : units);
}

/** The counts a list preview shows of a message's attachments, null without any. */
export function attachmentSummary(list) {
  if (!list?.length) return null;
  const type = (a) => a.contentType ?? '';
  const voices = list.filter((a) => a.kind === 'voice').length;
  const images = list.filter((a) => a.kind !== 'voice' && type(a).startsWith('image/')).length;
  const videos = list.filter((a) => a.kind !== 'voice' && type(a).startsWith('video/')).length;
  return {
    count: list.length, voices, images, videos, files: list.length - voices - images - videos,
    firstName: list[0].name ?? null,
    voiceDurationMs: list.find((a) => a.kind === 'voice')?.durationMs ?? null,
  };
}

/** One conversation as this person sees it: the shared record plus their own marker and prefs. */
export function conversationMeta(conv, userId) {
  const messages = state.directory.messages[conv.id] ?? [];
  const last = messages[messages.length - 1];
  const lastHuman = [...messages].reverse().find((m) => m.kind !== 'system');
  const read = state.directory.reads[conv.id]?.[userId] ?? { seq: 0, revision: 0 };
  const prefs = state.directory.prefs[conv.id]?.[userId] ?? {};
  const lastMessageSeq = last?.seq ?? 0;
  return {
    ...conv,
    canPost: true,
    canManage: conv.adminIds.includes(userId),
    lastMessageSeq,
    lastMessageAt: last?.createdAt ?? null,
    lastMessagePreview: last ? cut(last.body, PREVIEW_LENGTH) : null,
    lastHumanPreview: lastHuman
      ? {
          messageId: lastHuman.id,
          seq: lastHuman.seq,
          authorId: lastHuman.authorId,
          body: lastHuman.viewOnce ? '' : cut(lastHuman.body, PREVIEW_LENGTH),
          createdAt: lastHuman.createdAt,
          attachments: attachmentSummary(lastHuman.attachments),
          ...(lastHuman.viewOnce ? { viewOnce: true } : {}),
        }
      : null,
    lastReadSeq: read.seq,
    readRevision: read.revision,
    unread: Math.max(0, lastMessageSeq - Math.max(read.seq, conv.historyFromSeq)),
    unreadMentions: unreadMentions(conv.id, userId, Math.max(read.seq, conv.historyFromSeq)),
    mutedUntil: prefs.mutedUntil ?? null,
    sound: prefs.sound ?? null,
    pinnedAt: prefs.pinnedAt ?? null,
    openIssues: 0,
  };
}

export function bootstrapFor(person) {
  const { directory } = state;
  const userId = person.id;
  const workspaces = directory.workspaces.filter((w) => w.memberIds.includes(userId));
  // An archived group leaves the lists of everyone in it.
  const conversations = directory.conversations.filter((c) => c.memberIds.includes(userId) && !c.archivedAt);
  const visibleIds = contactsOf(userId);
  const people = directory.people.filter((p) => visibleIds.has(p.id));
  const orgIds = new Set(people.map((p) => p.orgId));
  const activeCall = Object.values(directory.calls).find((c) => !c.endedAt && c.activeUserIds.includes(userId));
  const answer = {
    me: me(person),
    people: people.map(publicPerson),
    organizations: directory.organizations
      .filter((o) => orgIds.has(o.id))
      .map((o) => ({
        id: o.id, name: o.name, myRole: o.roles[userId] ?? null,
        verifiedDomain: o.verifiedDomain ?? null, joinPolicy: o.joinPolicy ?? 'invite', reactionActions: o.reactionActions ?? true,
      })),
    workspaces: workspaces.map(({ roles, ...w }) => ({ ...w, myRole: roles[userId] ?? 'member' })),
    conversations: conversations.map((c) => conversationMeta(c, userId)),
    features: { ...person.features },
    missedCalls: missedCallsOf(userId),
    mailPins: state.mail?.pins[userId] ?? [],
    waInbox: waInboxFor(userId),
  };
  if (activeCall) answer.myActiveCall = callAsSeenBy(activeCall, userId);
  return applyBootstrapOverrides(answer, userId);
}

export default function registerBootstrap(app) {
  app.get(`${API}/bootstrap`, (req) => bootstrapFor(requireUser(req)));
}
