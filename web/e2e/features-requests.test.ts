// Every JSON member of the feature groups, called in Chromium against the double: the method, path
// and body the double received. One signed-in page serves the whole table, in order.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './support/browser';
import { double } from './support/double';
import { callMember, fixture, messageId, signInClean } from './support/features';
import { openHarness } from './support/harness';
import { people, wa } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
let browser: Browser;
let page: Page;
let deviceKey = '';

beforeAll(async () => {
  browser = await launchBrowser();
  await service.reset();
  ({ page } = await openHarness(browser, serviceUrl));
  await signInClean(page, serviceUrl);
  deviceKey = (await page.evaluate(() => window.clientStore!.callDeviceKey())) as string;
});
afterAll(async () => {
  await browser?.close();
});

const { convOps: OPS, callOps: CALL, wsAndes: WS, orgAndes: ORG, convOpsThread: THREAD } = fixture;
const BRUNO = people.bruno.id;
const CARLA = people.carla.id;
const MID = messageId(OPS, 4);
const M = { id: MID, conversationId: OPS, seq: 4, authorId: BRUNO, body: 'Cargue terminado en el muelle 3.', createdAt: '2026-09-29T14:55:00.000Z' };
const TOPIC = { id: 'topic-1', conversationId: OPS, name: 'Flota' };
const AT = '2026-09-30T15:00:00.000Z';
const AT_ENC = encodeURIComponent(AT);
const KEY = '<device key>';
const SEGMENT = { resultId: 'r1', attendeeId: 'a1', externalUserId: BRUNO, language: 'es', text: 'hola', startMs: 0, endMs: 900 };
const PAGE = { slug: 'ana', title: 'Reunión', description: '', mode: 'round_robin', durationMin: 30, timezone: 'America/Bogota', hours: { '1': [['09:00', '12:00']] }, hostIds: [], minNoticeMin: 60, horizonDays: 30, active: true };
const MEETING = { provider: 'zoom', conversationId: OPS, idempotencyKey: 'k1', title: 'Ruta', startsAt: null, durationMin: 30, timezone: 'America/Bogota', share: true };
const EVENT = { title: 'Cargue', description: null, location: null, startsAt: AT, endsAt: '2026-09-30T16:00:00.000Z', timezone: 'America/Bogota', inviteeIds: [BRUNO] };
const PIN = { provider: 'google', threadKey: 'gt-0001', messageId: 'gm-0001', subject: 'Cotización', from: null, date: null, main: true };
const SIDE = `c:${OPS}`;
const JID = encodeURIComponent(wa.chatBruno);

type Row = [member: string, args: unknown[], method: string, path: string, body?: unknown];

const rows: Row[] = [
  // Calls, rooms, booking and meeting providers
  ['loadCall', [OPS], 'GET', `/conversations/${OPS}/call`],
  ['startCall', [OPS, 'video'], 'POST', `/conversations/${OPS}/call`, { kind: 'video', deviceKey: KEY }],
  ['joinCall', [CALL], 'POST', `/calls/${CALL}/join`, { deviceKey: KEY }],
  ['inviteToCall', [CALL, [BRUNO]], 'POST', `/calls/${CALL}/invite`, { userIds: [BRUNO] }],
  ['declineCall', [CALL], 'POST', `/calls/${CALL}/decline`, {}],
  ['ringingCall', [CALL], 'POST', `/calls/${CALL}/ringing`, {}],
  ['callHeartbeat', [CALL], 'POST', `/calls/${CALL}/heartbeat`, { deviceKey: KEY }],
  ['setCallTranscription', [CALL, true], 'POST', `/calls/${CALL}/transcription`, { on: true, aiSummary: false }],
  ['sendCallTranscript', [CALL, [SEGMENT]], 'POST', `/calls/${CALL}/transcript`, { segments: [SEGMENT] }],
  ['callTranscript', [CALL], 'GET', `/calls/${CALL}/transcript`],
  ['createCallLink', [CALL], 'POST', `/calls/${CALL}/link`, {}],
  ['revokeCallLinks', [CALL], 'DELETE', `/calls/${CALL}/link`],
  ['shareCall', [CALL, OPS, 'both'], 'POST', `/calls/${CALL}/share`, { conversationId: OPS, what: 'both' }],
  ['leaveCall', [CALL, false, 'otro'], 'POST', `/calls/${CALL}/leave`, { deviceKey: 'otro' }],
  ['leaveCall', [CALL, true], 'POST', `/calls/${CALL}/end`, {}],
  ['callHistory', [], 'GET', '/calls?limit=30'],
  ['callHistory', [AT], 'GET', `/calls?limit=30&before=${AT_ENC}`],
  ['markCallsSeen', [], 'POST', '/calls/seen', {}],
  ['myRooms', [], 'GET', '/rooms'],
  ['createRoom', [], 'POST', '/rooms', { title: '' }],
  ['deleteRoom', ['room-1'], 'DELETE', '/rooms/room-1'],
  ['enterRoom', ['room-1'], 'POST', '/rooms/room-1/enter', { deviceKey: KEY }],
  ['bookingPages', [], 'GET', '/booking/pages'],
  ['createBookingPage', [PAGE], 'POST', '/booking/pages', PAGE],
  ['updateBookingPage', ['page-1', PAGE], 'PATCH', '/booking/pages/page-1', PAGE],
  ['bookings', [], 'GET', '/booking/bookings'],
  ['cancelBooking', ['b-1'], 'POST', '/booking/bookings/b-1/cancel', {}],
  ['meetingConnections', [], 'GET', '/meetings/connections'],
  ['connectMeetingProvider', ['zoom', 'reto'], 'POST', '/meetings/connect/zoom', { platform: 'web', proofChallenge: 'reto' }],
  ['confirmMeetingProvider', ['zoom:recibo', 'prueba'], 'POST', '/meetings/connect/confirm', { receipt: 'zoom:recibo', proofVerifier: 'prueba' }],
  ['createMeeting', [MEETING], 'POST', '/meetings', MEETING],
  ['disconnectMeetingProvider', ['zoom'], 'DELETE', '/meetings/connections/zoom'],
  // Tasks
  ['createIssue', [OPS, { title: 'Revisar llantas' }], 'POST', `/conversations/${OPS}/issues`, { title: 'Revisar llantas' }],
  ['createPersonalIssue', [{ title: 'Mía', dueDate: null }], 'POST', '/issues', { title: 'Mía', dueDate: null }],
  ['createChildIssue', ['i-1', { title: 'Sub' }], 'POST', '/issues/i-1/children', { title: 'Sub' }],
  ['updateIssue', ['i-1', { status: 'done' }], 'PATCH', '/issues/i-1', { status: 'done' }],
  ['reviewIssue', ['i-1', 'approved', 'Bien', ['a-1']], 'PATCH', '/issues/i-1', { review: 'approved', reviewNote: 'Bien', reviewAttachmentIds: ['a-1'] }],
  ['commentIssue', ['i-1', 'Listo', [], true], 'POST', '/issues/i-1/comments', { body: 'Listo', toClient: true }],
  ['issueDetail', ['i-1'], 'GET', '/issues/i-1'],
  ['deleteIssue', ['i-1'], 'DELETE', '/issues/i-1'],
  ['issueReport', [], 'GET', '/issues/report'],
  ['taskColumns', [OPS], 'GET', `/conversations/${OPS}/task-columns`],
  ['setTaskColumns', [OPS, [{ name: 'Placa', type: 'text' }]], 'PUT', `/conversations/${OPS}/task-columns`, { columns: [{ name: 'Placa', type: 'text' }] }],
  ['ticketIntake', [OPS], 'GET', `/conversations/${OPS}/ticket-intake`],
  ['setTicketIntake', [OPS, null], 'PUT', `/conversations/${OPS}/ticket-intake`, { intake: null }],
  // Messages, search, topics, pins, reactions and links
  ['editMessage', [MID, 'Hola'], 'PATCH', `/messages/${MID}`, { body: 'Hola' }],
  ['deleteMessage', [MID], 'DELETE', `/messages/${MID}`],
  ['react', [M, '\u{1F44D}', true], 'PUT', `/messages/${MID}/reactions/${encodeURIComponent('\u{1F44D}')}`],
  ['react', [M, '\u{1F440}', true, { remindAt: AT }], 'PUT', `/messages/${MID}/reactions/${encodeURIComponent('\u{1F440}')}`, { remindAt: AT }],
  ['react', [M, '\u{1F44D}', false], 'DELETE', `/messages/${MID}/reactions/${encodeURIComponent('\u{1F44D}')}`],
  ['setMessagePinned', [M, true], 'POST', `/messages/${MID}/pin`],
  ['setMessagePinned', [M, false], 'DELETE', `/messages/${MID}/pin`],
  ['loadPins', [OPS], 'GET', `/conversations/${OPS}/pins`],
  ['openViewOnce', [M], 'POST', `/messages/${MID}/open`, {}],
  ['searchAll', ['camión', AT], 'GET', `/search/messages?q=cami%C3%B3n&limit=20&before=${AT_ENC}`],
  ['searchChat', [OPS, 'ruta 3', 4], 'GET', `/conversations/${OPS}/search?q=ruta%203&limit=30&before=4`],
  ['listMentions', [undefined, 50, { q: '  ', pending: true }], 'GET', '/mentions?limit=50&pending=1'],
  ['listMentions', [AT, 10, { q: ' ana ' }], 'GET', `/mentions?limit=10&before=${AT_ENC}&q=ana`],
  ['loadTopics', [OPS], 'GET', `/conversations/${OPS}/topics`],
  ['createTopic', [OPS, { name: 'Flota', icon: null, color: 'blue' }], 'POST', `/conversations/${OPS}/topics`, { name: 'Flota', icon: null, color: 'blue' }],
  ['updateTopic', [TOPIC, { archived: true }], 'PATCH', `/topics/${TOPIC.id}`, { archived: true }],
  ['reorderTopics', [OPS, [], ['t2', 't1']], 'PUT', `/conversations/${OPS}/topics/order`, { ids: ['t2', 't1'] }],
  ['deleteTopic', [TOPIC], 'DELETE', `/topics/${TOPIC.id}`],
  ['setMessageTopic', [M, null], 'PUT', `/messages/${MID}/topic`, { topicId: null }],
  ['listLinks', [OPS, { kind: 'video', q: '' }], 'GET', `/conversations/${OPS}/links?kind=video`],
  ['listLinks', [OPS], 'GET', `/conversations/${OPS}/links`],
  ['listSavedLinks', [], 'GET', '/links/saved?state=pending'],
  ['listSavedLinks', ['all', AT], 'GET', `/links/saved?state=all&before=${AT_ENC}`],
  ['setLinkState', ['l-1', { saved: true }], 'PUT', '/links/l-1/state', { seen: false, saved: true }],
  ['summarizeLink', ['l-1', 'en'], 'POST', '/links/l-1/summary', { lang: 'en' }],
  ['setLinkPreviewMode', [OPS, 'compact'], 'PUT', `/conversations/${OPS}/prefs`, { linkPreviews: 'compact' }],
  ['readingList', ['seen', 'whatsapp'], 'GET', '/reading?state=seen&source=whatsapp'],
  ['readingDigest', [], 'POST', '/reading/digest', {}],
  ['setReadingSeen', [['r-1'], true], 'PUT', '/reading/state', { ids: ['r-1'], seen: true }],
  ['addReading', ['https://andes.test/nota'], 'POST', '/reading', { url: 'https://andes.test/nota' }],
  ['loadBlocks', [], 'GET', '/blocks'],
  // Scheduled messages, reminders and calendar events
  ['scheduleMessage', [OPS, { body: 'Mañana', sendAt: AT }], 'POST', `/conversations/${OPS}/scheduled`, { body: 'Mañana', sendAt: AT }],
  ['updateScheduled', ['s-1', { sendAt: AT }], 'PATCH', '/scheduled/s-1', { sendAt: AT }],
  ['cancelScheduled', ['s-1'], 'DELETE', '/scheduled/s-1'],
  ['sendScheduledNow', ['s-1'], 'POST', '/scheduled/s-1/send', {}],
  ['createReminder', [{ conversationId: OPS, messageId: MID, note: null, remindAt: AT }], 'POST', '/reminders', { conversationId: OPS, messageId: MID, note: null, remindAt: AT }],
  ['completeReminder', ['r-1'], 'POST', '/reminders/r-1/done', {}],
  ['snoozeReminder', ['r-1', AT], 'POST', '/reminders/r-1/snooze', { until: AT }],
  ['loadEvents', ['2026-09-29T00:00:00.000Z', AT, OPS], 'GET', `/events?from=2026-09-29T00%3A00%3A00.000Z&to=${AT_ENC}&conversationId=${OPS}`],
  ['loadEvent', ['e-1'], 'GET', '/events/e-1'],
  ['createEvent', [OPS, EVENT], 'POST', `/conversations/${OPS}/events`, { ...EVENT, originMessageId: null }],
  ['updateEvent', ['e-1', EVENT], 'PATCH', '/events/e-1', EVENT],
  ['cancelEvent', ['e-1'], 'DELETE', '/events/e-1'],
  ['rsvp', ['e-1', 'maybe'], 'POST', '/events/e-1/rsvp', { rsvp: 'maybe' }],
  ['eventComments', ['e-1'], 'GET', '/events/e-1/comments'],
  ['commentEvent', ['e-1', 'Voy'], 'POST', '/events/e-1/comments', { body: 'Voy' }],
  // Mail, WhatsApp and the side panel
  ['mailUnread', [], 'GET', '/mail/unread'],
  ['mailConnections', [], 'GET', '/mail/connections'],
  ['connectMailProvider', ['google', 'reto'], 'POST', '/mail/connect/google', { platform: 'web', proofChallenge: 'reto' }],
  ['confirmMailProvider', ['google:r', 'v'], 'POST', '/mail/connect/confirm', { receipt: 'google:r', proofVerifier: 'v' }],
  ['disconnectMailProvider', ['microsoft'], 'DELETE', '/mail/connections/microsoft'],
  ['listMail', [{ unread: false, q: '', attachments: true, box: 'inbox' }], 'GET', '/mail/messages?attachments=1&box=inbox'],
  ['getMail', ['google', 'gm/1'], 'GET', '/mail/messages/google/gm%2F1'],
  ['liveMailHtml', ['google', 'gm-0001'], 'GET', '/mail/messages/google/gm-0001/html'],
  ['replyLiveMail', ['google', 'gm-0001', { body: 'Gracias' }], 'POST', '/mail/messages/google/gm-0001/reply', { body: 'Gracias' }],
  ['shareMail', [{ provider: 'google', messageId: 'gm-0001', conversationIds: [OPS], comment: '' }], 'POST', '/mail/share', { provider: 'google', messageId: 'gm-0001', conversationIds: [OPS] }],
  ['loadSharedMailFull', ['sm-1'], 'GET', '/mail/shared/sm-1?full=1'],
  ['mailOriginal', ['sm-1'], 'GET', '/mail/shared/sm-1/original'],
  ['mailHtml', ['sm-1'], 'GET', '/mail/shared/sm-1/html'],
  ['mailComments', ['sm-1'], 'GET', '/mail/shared/sm-1/comments'],
  ['commentMail', ['sm-1', 'Lo veo'], 'POST', '/mail/shared/sm-1/comments', { body: 'Lo veo' }],
  ['draftMailReply', ['sm-1'], 'POST', '/mail/shared/sm-1/draft', { lang: 'es' }],
  ['replyMail', ['sm-1', { body: 'Hola', sendAt: AT }], 'POST', '/mail/shared/sm-1/reply', { body: 'Hola', sendAt: AT }],
  ['cancelMailReply', ['sm-1'], 'DELETE', '/mail/shared/sm-1/reply'],
  ['mailTask', ['sm-1', { title: 'Cotizar', closeOnReply: true }], 'POST', '/mail/shared/sm-1/task', { title: 'Cotizar', closeOnReply: true }],
  ['forwardShared', ['sm-1', [OPS], 'mira'], 'POST', '/mail/shared/sm-1/forward', { conversationIds: [OPS], comment: 'mira' }],
  ['setMailPin', [PIN], 'PUT', '/mail/pins', PIN],
  ['setWaInbox', [wa.personal, wa.chatBruno, { inboxPinned: true }], 'PATCH', `/whatsapp/chats/${wa.personal}/${JID}`, { inboxPinned: true }],
  ['sendWhatsApp', [wa.personal, wa.chatBruno, 'Ya salió'], 'POST', `/whatsapp/chats/${wa.personal}/${JID}/send`, { text: 'Ya salió' }],
  ['shareWhatsApp', [{ accountId: wa.personal, jid: wa.chatBruno, messageId: 'x', conversationIds: [OPS] }], 'POST', '/whatsapp/share', { accountId: wa.personal, jid: wa.chatBruno, messageId: 'x', conversationIds: [OPS] }],
  ['waDrafts', [], 'GET', '/whatsapp/drafts'],
  ['sendWaDraft', ['d-1'], 'POST', '/whatsapp/drafts/d-1/send', {}],
  ['sendWaDraft', ['d-1', 'corregido'], 'POST', '/whatsapp/drafts/d-1/send', { text: 'corregido' }],
  ['discardWaDraft', ['d-1'], 'DELETE', '/whatsapp/drafts/d-1'],
  ['qxSide', [SIDE], 'GET', `/qx/side?source=${encodeURIComponent(SIDE)}`],
  ['qxSideOpen', [SIDE], 'POST', '/qx/side/open', { source: SIDE }],
  ['qxSideAsk', [SIDE, '¿Qué falta?', []], 'POST', '/qx/side', { source: SIDE, text: '¿Qué falta?' }],
  ['qxSideReply', [SIDE, 'formal', [MID]], 'POST', '/qx/side/reply-for-me', { source: SIDE, tone: 'formal', quotedMessageIds: [MID] }],
  ['qxSideSuggest', [SIDE, [MID]], 'POST', '/qx/side/suggest', { source: SIDE, messageIds: [MID] }],
  ['qxSideNew', [SIDE], 'POST', '/qx/side/new', { source: SIDE }],
  ['qxSidePending', [[SIDE, `c:${THREAD}`]], 'GET', `/qx/side/pending?sources=${encodeURIComponent(`${SIDE},c:${THREAD}`)}`],
  ['qxSidePendingRefresh', [SIDE], 'POST', '/qx/side/pending/refresh', { source: SIDE }],
  // Personal settings, conversations and membership
  ['setSleep', [{ on: true }], 'PUT', '/me/sleep', { on: true }],
  ['setDnd', [null], 'PUT', '/me/dnd', { until: null }],
  ['setLinkDigest', [true], 'PATCH', '/me', { linkDigest: true }],
  ['setSounds', [{ ringtone: 'suave' }], 'PUT', '/me/sounds', { ringtone: 'suave' }],
  ['setAvailability', [{ mode: 'busy', until: null }], 'PUT', '/me/availability', { mode: 'busy', until: null }],
  ['patchPersonalPreferences', [{ density: 'compact' }], 'PATCH', '/me/personal-preferences', { density: 'compact' }],
  ['setConversationPrefs', [OPS, { sound: null }], 'PUT', `/conversations/${OPS}/prefs`, { sound: null }],
  ['setWorkspacePinned', [WS, true], 'PUT', `/workspaces/${WS}/prefs`, { pinned: true }],
  ['openDirect', [CARLA], 'POST', '/directs', { userId: CARLA }],
  ['createChat', [[CARLA]], 'POST', '/chats', { userIds: [CARLA] }],
  ['createWorkspace', [{ name: 'Proyecto' }], 'POST', '/workspaces', { name: 'Proyecto' }],
  ['createConversation', [WS, { name: 'Bodega', kind: 'group', level: 'operativo', memberIds: [] }], 'POST', `/workspaces/${WS}/conversations`, { name: 'Bodega', kind: 'group', level: 'operativo', memberIds: [] }],
  ['createGroup', [{ name: 'Flota', memberIds: [BRUNO] }], 'POST', '/groups', { name: 'Flota', memberIds: [BRUNO] }],
  ['addMembers', [OPS, [CARLA], 'now'], 'POST', `/conversations/${OPS}/members`, { userIds: [CARLA], history: 'now' }],
  ['removeMember', [OPS, CARLA], 'DELETE', `/conversations/${OPS}/members/${CARLA}`],
  ['setMemberAdmin', [OPS, BRUNO, true], 'PUT', `/conversations/${OPS}/members/${BRUNO}/admin`, { admin: true }],
  ['derive', [OPS, { messageId: MID, kind: 'same', name: 'Muelle 3' }], 'POST', `/conversations/${OPS}/derive`, { messageId: MID, kind: 'same', name: 'Muelle 3' }],
  ['returnResult', [THREAD, 'Listo'], 'POST', `/conversations/${THREAD}/return`, { summary: 'Listo' }],
  ['openSide', [OPS, { messageId: MID, userIds: [BRUNO], question: '' }], 'POST', `/conversations/${OPS}/side`, { messageId: MID, userIds: [BRUNO] }],
  ['removeConversationAvatar', [OPS], 'DELETE', `/conversations/${OPS}/avatar`],
  ['archiveGroup', [OPS], 'POST', `/conversations/${OPS}/archive`, {}],
  ['loadOversight', [ORG], 'GET', `/organizations/${ORG}/oversight`],
  ['readOnlyMessages', [OPS, 3], 'GET', `/conversations/${OPS}/messages?limit=50&before=3`],
  // Invitations, organization settings, integrations, agents, sessions, outside-AI tokens and signing
  ['createInvitation', [WS, { email: 'nuevo@andes.test', role: 'member', conversationIds: [OPS], history: 'now', lang: 'es' }], 'POST', `/workspaces/${WS}/invitations`, { email: 'nuevo@andes.test', role: 'member', conversationIds: [OPS], history: 'now', lang: 'es' }],
  ['createOrgInvitation', [ORG], 'POST', `/organizations/${ORG}/invitations`, {}],
  ['listInvitations', ['workspaces', WS], 'GET', `/workspaces/${WS}/invitations`],
  ['resendInvitation', ['organizations', ORG, 'inv-1'], 'POST', `/organizations/${ORG}/invitations/inv-1/resend`, {}],
  ['revokeInvitation', ['workspaces', WS, 'inv-1'], 'DELETE', `/workspaces/${WS}/invitations/inv-1`],
  ['previewInvitation', ['a b/c'], 'GET', '/invitations/a%20b%2Fc'],
  ['previewOrgInvitation', [fixture.orgInvite], 'GET', `/org-invitations/${fixture.orgInvite}`],
  ['acceptInvitation', ['x/y'], 'POST', '/invitations/x%2Fy/accept', {}],
  ['setJoinPolicy', [ORG, 'auto'], 'PUT', `/organizations/${ORG}/join-policy`, { joinPolicy: 'auto' }],
  ['setReactionActions', [ORG, false], 'PUT', `/organizations/${ORG}/reaction-actions`, { reactionActions: false }],
  ['listIntegrations', [OPS], 'GET', `/conversations/${OPS}/integrations`],
  ['createIntegration', [OPS, { name: 'CI', outgoingUrl: null }], 'POST', `/conversations/${OPS}/integrations`, { name: 'CI', outgoingUrl: null }],
  ['updateIntegration', ['int-1', { name: 'CI 2', rotateOutgoingSecret: true }], 'PATCH', '/integrations/int-1', { name: 'CI 2', rotateOutgoingSecret: true }],
  ['rotateIntegrationToken', ['int-1'], 'POST', '/integrations/int-1/rotate', {}],
  ['revokeIntegration', ['int-1'], 'DELETE', '/integrations/int-1'],
  ['listOrgAgents', [ORG], 'GET', `/organizations/${ORG}/agents`],
  ['createOrgAgent', [ORG, { name: 'Bot', conversationIds: [OPS] }], 'POST', `/organizations/${ORG}/agents`, { name: 'Bot', conversationIds: [OPS] }],
  ['rotateOrgAgentToken', [ORG, 'ag-1'], 'POST', `/organizations/${ORG}/agents/ag-1/token`, {}],
  ['disableOrgAgent', [ORG, 'ag-1'], 'DELETE', `/organizations/${ORG}/agents/ag-1`],
  ['sessions', [], 'GET', '/sessions'],
  ['revokeSession', ['s-x'], 'DELETE', '/sessions/s-x'],
  ['mcpTokens', [], 'GET', '/me/mcp-tokens'],
  ['createMcpToken', ['Mi IA', { scopes: null, expiresAt: null }], 'POST', '/me/mcp-tokens', { name: 'Mi IA', scopes: null, expiresAt: null }],
  ['updateMcpToken', ['t-1', { scopes: ['email'] }], 'PATCH', '/me/mcp-tokens/t-1', { scopes: ['email'] }],
  ['revokeMcpToken', ['t-1'], 'DELETE', '/me/mcp-tokens/t-1'],
  ['mcpActivity', [], 'GET', '/me/mcp-activity'],
  ['mcpActivity', ['t-1'], 'GET', '/me/mcp-activity?tokenId=t-1'],
  ['listSignatures', [], 'GET', '/me/signatures'],
  ['deleteSignature', ['sig-1'], 'DELETE', '/me/signatures/sig-1'],
  ['listSignings', [{}], 'GET', '/me/signings'],
  ['listSignings', [{ q: '  ', limit: 30, before: AT }], 'GET', `/me/signings?before=${AT_ENC}&limit=30`],
  ['signInfo', ['att-1'], 'GET', '/attachments/att-1/sign-info'],
  ['signPdf', ['att-1', { clientMessageId: 'cm-1', body: '', placements: [] }], 'POST', '/attachments/att-1/sign', { clientMessageId: 'cm-1', body: '', placements: [] }],
  // File transfer members that send JSON
  ['retryTranscription', ['att-1'], 'POST', '/attachments/att-1/transcribe', { aiConsent: false }],
  ['videoPlayUrl', ['att-1'], 'GET', '/attachments/att-1/play'],
  ['myStorage', [], 'GET', '/me/storage'],
  ['orgStorage', [ORG], 'GET', `/organizations/${ORG}/storage`],
];

const withKey = (body: unknown): unknown =>
  body && typeof body === 'object' && 'deviceKey' in body && (body as { deviceKey: string }).deviceKey === KEY ? { ...body, deviceKey } : body;

describe('each member sends what its group specifies', () => {
  it.each(rows)('%s(%j) → %s %s', async (member, args, method, path, body) => {
    await service.clearRequests();
    const outcome = await callMember(page, member, args);
    // A refusal must come as the service's envelope, never as a broken answer.
    if (!outcome.ok) expect(outcome.status, JSON.stringify(outcome)).toBeGreaterThanOrEqual(400);
    const sent = (await service.requests('/api/v1/')).filter((r) => r.url !== '/api/v1/bootstrap');
    expect(sent.map((r) => ({ method: r.method, url: r.url, body: r.body }))).toEqual([
      { method, url: `/api/v1${path}`, body: body === undefined ? null : withKey(body) },
    ]);
  });

  it('the invitation previews go without the bearer token but with the client headers', async () => {
    await service.clearRequests();
    await callMember(page, 'previewInvitation', [fixture.workspaceInvite]);
    await callMember(page, 'previewOrgInvitation', [fixture.orgInvite]);
    const sent = await service.requests('/api/v1/');
    expect(sent).toHaveLength(2);
    for (const r of sent) {
      expect(Object.keys(r.headers)).not.toContain('authorization');
      expect(r.headers['x-brondix-client']).toBe('web');
    }
  });

  it('a change of memberships reloads the bootstrap after its answer', async () => {
    await service.clearRequests();
    expect(await callMember(page, 'openDirect', [BRUNO])).toMatchObject({ ok: true });
    expect((await service.requests('/api/v1/')).map((r) => `${r.method} ${r.url}`)).toEqual(['POST /api/v1/directs', 'GET /api/v1/bootstrap']);
  });
});
