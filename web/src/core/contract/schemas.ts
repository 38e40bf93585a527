// The written form of the request contract: one schema per body or query the
// service accepts, with its limits, defaults and cross-field rules. The client
// builds its requests in these shapes but never validates against them.
import { z } from 'zod';
import { contractVersion, messageSounds, reviewStates, ringtones, topicColors } from './constants';

// ---------------------------------------------------------------------------
// Field types

const text = (min: number, max: number) => z.string().min(min).max(max);
const textMax = (max: number) => z.string().max(max);
const trimmed = (min: number, max: number) => z.string().trim().min(min).max(max);
const trimmedMax = (max: number) => z.string().trim().max(max);
const id = z.uuid();
const ids = (min: number, max: number) => z.array(id).min(min).max(max);
const idsMax = (max: number) => ids(0, max);
/** An instant in UTC, written with "Z". */
const time = z.iso.datetime();
/** An instant with "Z" or a numeric offset. */
const timeWithOffset = z.iso.datetime({ offset: true });
const date = z.string().regex(/^\d{4}-\d{2}-\d{2}$/);
const clock = z.string().regex(/^(?:[01]\d|2[0-3]):[0-5]\d$/);
const int = (min: number, max: number) => z.int().min(min).max(max);
const email = z.string().trim().toLowerCase().max(254).pipe(z.email());
const lang = z.enum(['es', 'en']);
/** Numbers in a query string arrive as text. */
const queryInt = (min: number, max: number) => z.coerce.number().int().min(min).max(max);
const queryLimit = (max: number, fallback: number) => queryInt(1, max).default(fallback);
const positiveQueryInt = z.coerce.number().int().positive();

// ---------------------------------------------------------------------------
// Shared shapes

export const deviceSchema = z.object({
  deviceId: text(8, 64),
  name: textMax(120).default('Navegador'),
  platform: z.enum(['web', 'macos', 'windows', 'android', 'ios', 'agent']).default('web'),
  contract: textMax(20).default(contractVersion),
});
const iosDevice = deviceSchema.extend({ platform: z.literal('ios') });

const personName = trimmed(2, 120);
const proofChallenge = z.string().regex(/^[A-Za-z0-9_-]{43}$/);
const proofVerifier = z.string().regex(/^[A-Za-z0-9._~-]{43,128}$/);

export const mentionSchema = z.object({
  userId: z.union([id, z.literal('all')]),
  start: int(0, 8000),
  length: int(2, 200),
});
const mentions = z.array(mentionSchema).max(50);

export const messageRefSchema = z.object({
  conversationId: id,
  start: int(0, 8000),
  length: int(2, 200),
});
const refs = z.array(messageRefSchema).max(20);

export const forwardedSourceSchema = z.object({
  source: z.enum(['whatsapp', 'slack', 'email', 'teams', 'brondix', 'other']),
  author: trimmedMax(120).nullable().optional(),
  sentAt: textMax(40).nullable().optional(),
  fromConversationId: id.nullable().optional(),
  messageId: id.nullable().optional(),
});

const taskStatus = z.enum(['open', 'in_progress', 'waiting', 'done', 'cancelled']);
const reviewState = z.enum(reviewStates);
const visibility = z.enum(['all', 'org', 'private']);

export const customFieldsSchema = z
  .record(trimmed(1, 60), z.union([textMax(2000), z.number(), z.boolean(), z.null()]))
  .refine((fields) => Object.keys(fields).length <= 30, { error: 'Máximo 30 campos' });

export const externalMetaSchema = z
  .record(textMax(60), textMax(500))
  .refine((meta) => Object.keys(meta).length <= 20, { error: 'Máximo 20 campos' });

const OUTGOING_ADDRESS = /^(?:https:\/\/|http:\/\/(?:localhost|127\.0\.0\.1)(?::\d+)?\/)/;
export const outgoingAddressSchema = textMax(500).regex(OUTGOING_ADDRESS, { error: 'Debe ser https' });

const SIDE_SOURCE = /^(?:c:[0-9a-f-]{36}|wa:[0-9a-f-]{36}:\S{3,200})$/i;
export const sidePanelSourceSchema = z.string().regex(SIDE_SOURCE, { error: 'Fuente inválida' });

export const calendarWindowSchema = z
  .object({
    from: timeWithOffset,
    to: timeWithOffset,
    durationMin: int(15, 240),
    timezone: text(1, 64),
    startHour: int(0, 23).optional(),
    endHour: int(1, 24).optional(),
  })
  .refine((window) => (window.endHour ?? 18) > (window.startHour ?? 9), { error: 'Invalid daily hours' });

const weekDay = z.enum(['0', '1', '2', '3', '4', '5', '6']);
export const weeklyHoursSchema = z.partialRecord(weekDay, z.array(z.tuple([clock, clock])).max(6));

const bookingSlug = z.string().regex(/^[a-z0-9][a-z0-9-]{1,38}[a-z0-9]$/);

export const noteTagSchema = z
  .object({
    kind: z.enum(['label', 'conversation', 'issue']),
    label: trimmed(1, 120),
    id: id.optional(),
  })
  .refine((tag) => tag.kind === 'label' || tag.id !== undefined, { error: 'Falta la referencia', path: ['id'] });

export const conversationDisplaySchema = z.object({
  favorite: z.boolean().optional(),
  archived: z.boolean().optional(),
  sectionId: id.nullable().optional(),
  background: z.enum(['default', 'sand', 'mint', 'sky', 'rose', 'dusk']).optional(),
  font: z.enum(['system', 'serif', 'mono', 'rounded']).optional(),
  hideBar: z.boolean().optional(),
});

export const taskViewSchema = z.object({
  view: z.enum(['list', 'cards', 'board']).optional(),
  grouping: z.enum(['group', 'assignee']).optional(),
  filter: z.enum(['mine', 'open', 'completed']).optional(),
});

const driveTargetShape = {
  workspaceId: id.nullable().optional(),
  conversationId: id.nullable().optional(),
};
const DRIVE_TARGET_BOTH = 'Elige un espacio o una conversación, no ambos';
/** A drive request names a space or a conversation, never both. */
function withDriveTarget<T extends z.ZodRawShape>(shape: T) {
  return z
    .object({ ...driveTargetShape, ...shape })
    .refine(
      (value) => {
        const target = value as { workspaceId?: string | null; conversationId?: string | null };
        return !(target.workspaceId && target.conversationId);
      },
      { error: DRIVE_TARGET_BOTH },
    );
}

const waAccountKind = z.enum(['personal', 'business']);
const waChatCategory = z.enum(['trabajo', 'clientes', 'familia', 'amigos', 'comunidad', 'otros']);
const phoneNumber = trimmedMax(24)
  .regex(/^[0-9 +()-]*$/, { error: 'Solo números' })
  .nullable()
  .optional();

const messageSound = z.enum([...messageSounds, 'none']);
const deviceKey = z.string().regex(/^[A-Za-z0-9_-]{1,16}$/);
const mailProvider = z.enum(['google', 'microsoft']);
const history = z.enum(['now', 'all']);

const PICK_A_CHAT = 'Elige al menos un chat';
function namesAConversation(value: { conversationId?: string; conversationIds?: string[] }): boolean {
  return value.conversationId !== undefined || (value.conversationIds?.length ?? 0) > 0;
}

// ---------------------------------------------------------------------------
// Sign-in and device

export const signupBody = z.object({
  name: personName,
  email,
  password: text(10, 200),
  orgName: trimmed(2, 120).optional(),
  orgInviteToken: text(8, 200).optional(),
  title: trimmedMax(120).optional(),
  device: deviceSchema,
});

export const loginBody = z.object({ email, password: text(1, 200), device: deviceSchema });

export const signupConfirmBody = z.object({ token: text(20, 100), device: deviceSchema });

export const refreshBody = z.object({ refreshToken: z.string().optional() });

export const ssoProvider = z.enum(['google', 'microsoft']);

export const ssoExchangeBody = z.preprocess(
  (body) => {
    if (typeof body !== 'object' || body === null || Array.isArray(body)) return body;
    const { code_verifier: snakeVerifier, ...rest } = body as Record<string, unknown>;
    return rest.codeVerifier === undefined && snakeVerifier !== undefined ? { ...rest, codeVerifier: snakeVerifier } : rest;
  },
  z.object({ code: text(16, 200), codeVerifier: proofVerifier, device: deviceSchema }),
);

/** Sign-in challenge of the iOS app; not sent by this client. */
export const iosSignInChallengeBody = z.object({
  codeChallenge: proofChallenge,
  device: iosDevice,
  orgInviteToken: text(8, 200).optional(),
  orgName: trimmed(2, 120).optional(),
});

/** Sign-in completion of the iOS app; not sent by this client. */
export const iosSignInCompleteBody = z.object({
  challengeId: proofChallenge,
  codeVerifier: proofVerifier,
  identityToken: text(20, 16384),
  authorizationCode: text(1, 4096),
  fullName: trimmed(1, 120).optional(),
  device: iosDevice,
});

/** Account confirmation; not sent by this client. */
export const accountConfirmationBody = z.object({ confirmEmail: email, password: textMax(200).optional() });

/** Push registration of the mobile apps; not sent by this client. */
export const pushRegistrationBody = z.object({
  provider: z.enum(['apns', 'fcm', 'apns_voip']),
  token: trimmed(8, 4096),
  environment: z.enum(['sandbox', 'production']).default('production'),
  lang: lang.optional(),
});

// ---------------------------------------------------------------------------
// Profile, presence and preferences

export const profileBody = z.object({
  phone: trimmedMax(40)
    .regex(/^[0-9\s+().-]*$/, { error: 'Teléfono inválido' })
    .nullable()
    .optional(),
  company: trimmedMax(120).nullable().optional(),
  bio: trimmedMax(1000).nullable().optional(),
  name: personName.optional(),
  title: trimmedMax(120).nullable().optional(),
  area: trimmedMax(120).nullable().optional(),
  linkDigest: z.boolean().optional(),
});

/** An organization's domain; not sent by this client. */
export const organizationDomainBody = z.object({ domain: trimmed(3, 253) });

export const availabilityBody = z.object({
  mode: z.enum(['available', 'busy', 'focus', 'dnd', 'rest']).nullable(),
  until: timeWithOffset.nullable().optional(),
});

export const soundsBody = z.object({
  messageSound: messageSound.nullable().optional(),
  ringtone: z.enum(ringtones).nullable().optional(),
});

export const dndBody = z.object({ until: timeWithOffset.nullable() });

export const sleepBody = z.object({
  on: z.boolean().optional(),
  start: clock.optional(),
  end: clock.optional(),
  tz: text(1, 64).optional(),
  tzAuto: z.boolean().optional(),
});

const accent = z.string().regex(/^#[0-9a-fA-F]{6}$/);
const themeMode = z.enum(['system', 'light', 'dark']);

export const personalPreferencesBody = z
  .object({
    issues: taskViewSchema.optional(),
    appearance: z.object({ mode: themeMode, accent: accent.nullable() }).optional(),
    sections: z.array(z.object({ id, name: trimmed(1, 80) })).max(100).default([]),
    conversations: z.record(id, conversationDisplaySchema).default({}),
  })
  .superRefine((prefs, ctx) => {
    if (Object.keys(prefs.conversations).length > 5000) {
      ctx.addIssue({ code: 'custom', message: 'Demasiados chats', path: ['conversations'] });
    }
    const sectionIds = new Set(prefs.sections.map((section) => section.id));
    if (sectionIds.size !== prefs.sections.length) {
      ctx.addIssue({ code: 'custom', message: 'Secciones duplicadas', path: ['sections'] });
    }
    for (const [conversationId, display] of Object.entries(prefs.conversations)) {
      if (display.sectionId && !sectionIds.has(display.sectionId)) {
        ctx.addIssue({
          code: 'custom',
          message: 'La sección no existe',
          path: ['conversations', conversationId, 'sectionId'],
        });
      }
    }
  });

export const personalPreferencesPatchBody = z.object({
  appearance: z.object({ mode: themeMode.optional(), accent: accent.nullable().optional() }).optional(),
  issues: taskViewSchema.optional(),
});

// ---------------------------------------------------------------------------
// Messages, reading and links

export const sendMessageBody = z
  .object({
    clientMessageId: text(8, 64),
    body: trimmedMax(8000),
    replyTo: id.nullable().optional(),
    forwarded: forwardedSourceSchema.nullable().optional(),
    attachmentIds: idsMax(10).optional(),
    forwardAttachmentIds: idsMax(10).optional(),
    mentions: mentions.optional(),
    topicId: id.nullable().optional(),
    refs: refs.optional(),
    viewOnce: z.boolean().optional(),
  })
  .superRefine((message, ctx) => {
    const attachments = (message.attachmentIds?.length ?? 0) + (message.forwardAttachmentIds?.length ?? 0);
    if (message.body === '' && attachments === 0) {
      ctx.addIssue({ code: 'custom', message: 'body_or_attachments', path: ['body'] });
    }
    if (attachments > 10) ctx.addIssue({ code: 'custom', message: 'max_10_attachments', path: ['attachmentIds'] });
  });

export const editMessageBody = z.object({ body: trimmed(1, 8000), mentions: mentions.optional(), refs: refs.optional() });

export const conversationSearchQuery = z.object({
  q: trimmed(2, 120),
  before: positiveQueryInt.optional(),
  limit: queryLimit(100, 30),
});

export const messageSearchQuery = z.object({
  q: trimmed(2, 120),
  before: timeWithOffset.optional(),
  limit: queryLimit(50, 20),
});

export const messagesQuery = z.object({ before: positiveQueryInt.optional(), limit: queryLimit(100, 50) });

export const eventsQuery = z.object({ after: queryInt(0, Number.MAX_SAFE_INTEGER), limit: queryLimit(500, 200) });

export const readBody = z.object({ seq: z.int().min(0) });

export const unreadBody = z.object({ seq: z.int().min(1) });

export const readTreeBody = z.object({
  items: z.array(z.object({ conversationId: id, seq: z.int().min(0) })).min(1).max(200),
});

export const conversationPrefsBody = z.object({
  pinned: z.boolean().optional(),
  mutedUntil: time.nullable().optional(),
  linkPreviews: z.enum(['large', 'compact', 'none']).optional(),
  sound: messageSound.nullable().optional(),
});

export const workspacePrefsBody = z.object({ pinned: z.boolean() });

export const scheduleMessageBody = z.object({
  body: trimmed(1, 8000),
  mentions: mentions.optional(),
  replyTo: id.nullable().optional(),
  sendAt: timeWithOffset,
});

export const scheduledPatchBody = z.object({
  body: trimmed(1, 8000).optional(),
  mentions: mentions.optional(),
  sendAt: timeWithOffset.optional(),
});

export const reminderBody = z.object({
  conversationId: id,
  messageId: id.nullable().optional(),
  note: trimmedMax(300).nullable().optional(),
  remindAt: time,
});

export const reactionBody = z.object({ remindAt: time.optional() });

export const reactionActionsBody = z.object({ reactionActions: z.boolean() });

export const conversationLinksQuery = z.object({
  kind: z.enum(['all', 'video', 'social', 'article', 'doc', 'other']).default('all'),
  q: trimmedMax(120).optional(),
  before: time.optional(),
  limit: queryLimit(100, 40),
});

export const savedLinksQuery = z.object({
  state: z.enum(['pending', 'seen', 'all']).default('pending'),
  before: time.optional(),
  limit: queryLimit(100, 50),
});

export const linkStateBody = z
  .object({ saved: z.boolean().optional(), seen: z.boolean().optional() })
  .refine((state) => state.saved !== undefined || state.seen !== undefined, { error: 'saved_or_seen' });

export const gifSearchQuery = z.object({ q: trimmed(1, 100), lang: lang.optional(), cursor: textMax(200).optional() });

export const gifTrendingQuery = z.object({ lang: lang.optional(), cursor: textMax(200).optional() });

export const gifMessageBody = z.object({ url: text(10, 4096) });

/** A comment on a calendar event or on a shared mail. */
export const commentBody = z.object({ body: trimmed(1, 4000) });

// ---------------------------------------------------------------------------
// Groups, spaces, membership and integrations

export const workspaceBody = z.object({
  name: trimmed(2, 120),
  department: trimmedMax(160).optional(),
  glyph: trimmedMax(4).optional(),
  orgId: id.optional(),
});

export const workspaceConversationBody = z.object({
  name: trimmed(2, 120),
  kind: z.enum(['group', 'internal']).default('group'),
  level: z.enum(['directivo', 'operativo']).nullable().default(null),
  memberIds: idsMax(500).default([]),
});

export const groupBody = z.object({
  name: trimmed(2, 120),
  target: z.discriminatedUnion('kind', [
    z.object({ kind: z.literal('org'), orgId: id.optional() }),
    z.object({ kind: z.literal('workspace'), workspaceId: id }),
    z.object({ kind: z.literal('company'), companyName: trimmed(2, 120), orgId: id.optional() }),
  ]),
  memberIds: idsMax(500).default([]),
  inviteEmails: z.array(email).max(50).default([]),
  inviteRole: z.enum(['member', 'guest']).default('member'),
  internal: z.boolean().default(false),
  shareLink: z.boolean().default(false),
  lang: lang.default('es'),
});

export const memberAdminBody = z.object({ admin: z.boolean() });

export const addMembersBody = z.object({ userIds: ids(1, 200), history: history.default('now') });

export const directBody = z.object({ userId: id });

export const chatBody = z.object({ userIds: ids(1, 50), name: trimmed(2, 120).optional() });

export const workspaceInvitationBody = z.object({
  email: email.optional(),
  role: z.enum(['member', 'guest', 'admin']).default('member'),
  conversationIds: idsMax(50).default([]),
  expiresInDays: int(1, 60).default(7),
  accessUntil: time.optional(),
  history: history.default('now'),
  lang: lang.default('es'),
  multiUse: z.boolean().optional(),
});

export const joinPolicyBody = z.object({ joinPolicy: z.enum(['invite', 'auto']) });

export const organizationInvitationBody = z.object({
  email: email.optional(),
  role: z.enum(['member', 'admin']).default('member'),
  expiresInDays: int(1, 60).default(14),
  lang: lang.default('es'),
  workspaceId: id.optional(),
  conversationIds: idsMax(50).default([]),
  history: history.default('now'),
  multiUse: z.boolean().optional(),
});

export const topicBody = z.object({
  name: trimmed(1, 40),
  color: z.enum(topicColors).optional(),
  icon: trimmed(1, 8).optional(),
});

export const topicPatchBody = z.object({
  name: trimmed(1, 40).optional(),
  color: z.enum(topicColors).optional(),
  icon: trimmed(1, 8).optional(),
  archived: z.boolean().optional(),
  position: int(0, 1000).optional(),
});

export const messageTopicBody = z.object({ topicId: id.nullable() });

export const topicOrderBody = z.object({ ids: ids(1, 100) });

export const deriveBody = z.object({
  messageId: id,
  kind: z.enum(['same', 'internal', 'directive']),
  name: trimmed(2, 120).optional(),
  reason: trimmedMax(300).optional(),
});

export const sideChatBody = z
  .object({
    messageId: id.optional(),
    issueId: id.optional(),
    userIds: ids(1, 20),
    question: trimmed(1, 4000).optional(),
  })
  .refine((side) => (side.messageId === undefined) !== (side.issueId === undefined), {
    error: 'message_or_issue',
    path: ['messageId'],
  });

export const returnBody = z.object({ summary: trimmed(2, 4000) });

/** A body naming an organization; not sent by this client. */
export const organizationRefBody = z.object({ orgId: id.optional() });

export const integrationBody = z.object({
  name: trimmed(2, 80),
  outgoingUrl: outgoingAddressSchema.nullable().optional(),
});

export const integrationPatchBody = z.object({
  name: trimmed(2, 80).optional(),
  outgoingUrl: outgoingAddressSchema.nullable().optional(),
  rotateOutgoingSecret: z.boolean().optional(),
});

/** A message posted to an incoming-webhook integration; not sent by this client. */
export const integrationMessageBody = z.looseObject({
  text: textMax(12000).optional(),
  blocks: z.array(z.unknown()).max(50).optional(),
  attachments: z.array(z.unknown()).max(20).optional(),
  username: textMax(80).optional(),
  mrkdwn: z.boolean().optional(),
});

export const agentBody = z.object({
  name: trimmed(2, 40).regex(/^@?[\p{L}\p{N}][\p{L}\p{N} ._-]*$/u, {
    error: 'Usa letras, números, espacio, punto, guion o guion bajo',
  }),
  title: trimmedMax(80).optional(),
  conversationIds: idsMax(50).optional(),
});

// ---------------------------------------------------------------------------
// Tasks

export const taskColumnsBody = z.object({
  columns: z
    .array(
      z
        .object({
          name: trimmed(1, 60),
          type: z.enum(['text', 'select', 'number', 'checkbox']),
          options: z.array(trimmed(1, 80)).max(50).optional(),
        })
        .refine((column) => column.type !== 'select' || (column.options?.length ?? 0) > 0, {
          error: 'Una lista desplegable necesita opciones',
          path: ['options'],
        }),
    )
    .max(30),
});

export const ticketIntakeBody = z.object({
  intake: z
    .object({
      assigneeIds: ids(1, 5),
      status: z.enum(['open', 'in_progress']).default('open'),
      fields: customFieldsSchema.optional(),
    })
    .nullable(),
});

const issueTitle = trimmed(2, 200);

export const conversationIssueBody = z.object({
  title: issueTitle,
  ownerId: id.nullable().optional(),
  assigneeIds: idsMax(20).optional(),
  attachmentIds: idsMax(20).optional(),
  dueDate: date.nullable().optional(),
  originMessageId: id.nullable().optional(),
  visibility: visibility.optional(),
  viewerIds: idsMax(50).optional(),
  parentIssueId: id.nullable().optional(),
  topicId: id.nullable().optional(),
  fields: customFieldsSchema.optional(),
});

export const personalIssueBody = z.object({ title: issueTitle, dueDate: date.nullable().optional() });

export const subTaskBody = z.object({
  title: issueTitle,
  conversationId: id.optional(),
  ownerId: id.nullable().optional(),
  assigneeIds: idsMax(20).optional(),
  attachmentIds: idsMax(20).optional(),
  dueDate: date.nullable().optional(),
  visibility: visibility.optional(),
  viewerIds: idsMax(50).optional(),
});

export const issuePatchBody = z.object({
  conversationId: id.optional(),
  visibility: visibility.optional(),
  viewerIds: idsMax(50).optional(),
  title: issueTitle.optional(),
  status: taskStatus.optional(),
  ownerId: id.nullable().optional(),
  assigneeIds: idsMax(20).optional(),
  attachmentIds: idsMax(20).optional(),
  dueDate: date.nullable().optional(),
  waitingOnOrgId: id.nullable().optional(),
  topicId: id.nullable().optional(),
  fields: customFieldsSchema.optional(),
  review: reviewState.nullable().optional(),
  reviewNote: trimmed(1, 4000).optional(),
  reviewAttachmentIds: idsMax(10).optional(),
});

export const inboxSeenBody = z.object({ issueIds: idsMax(500).optional() });

export const issueCommentBody = z
  .object({
    body: trimmedMax(20000).default(''),
    attachmentIds: idsMax(10).optional(),
    toClient: z.boolean().optional(),
  })
  .refine((comment) => comment.body !== '' || (comment.attachmentIds?.length ?? 0) > 0, {
    error: 'Escribe algo o adjunta un archivo',
  });

const externalTicketShape = {
  title: issueTitle,
  topicId: id.nullable().optional(),
  description: textMax(20000).optional(),
  externalId: trimmed(1, 120),
  externalMeta: externalMetaSchema.optional(),
  status: taskStatus.optional(),
  announce: z.boolean().default(true),
  history: z
    .array(z.object({ author: textMax(120), body: textMax(20000), at: textMax(40).optional() }))
    .max(200)
    .optional(),
  fields: customFieldsSchema.optional(),
  assigneeEmails: z.array(z.string().trim().toLowerCase().max(200)).max(20).optional(),
  dueDate: date.nullable().optional(),
};

/** A ticket from an outside system; not sent by this client. */
export const externalTicketBody = z.object(externalTicketShape);

/** The extended form of an outside ticket; not sent by this client. */
export const externalTicketExtendedBody = z.object({
  ...externalTicketShape,
  externalId: trimmed(1, 120).optional(),
  body: textMax(20000).optional(),
  text: textMax(20000).optional(),
});

/** An outside system's update of its ticket; not sent by this client. */
export const externalTicketPatchBody = z.object({
  status: taskStatus.optional(),
  title: issueTitle.optional(),
  topicId: id.nullable().optional(),
  externalMeta: externalMetaSchema.optional(),
  fields: customFieldsSchema.optional(),
  review: reviewState.nullable().optional(),
});

/** An outside system's comment on its ticket; not sent by this client. */
export const externalTicketCommentBody = z.object({ body: trimmed(1, 20000), author: trimmedMax(120).optional() });

// ---------------------------------------------------------------------------
// Files, drive, notes and signing

export const driveTreeQuery = withDriveTarget({});

export const driveFolderBody = withDriveTarget({ parentId: id.nullable().optional(), name: trimmed(1, 120) });

export const driveFolderPatchBody = z.object({
  name: trimmed(1, 120).optional(),
  parentId: id.nullable().optional(),
});

const driveVisibility = z.enum(['private', 'shared']);

export const driveFilePatchBody = z.object({
  name: trimmed(1, 120).optional(),
  folderId: id.nullable().optional(),
  visibility: driveVisibility.optional(),
});

/** The query of a drive upload; the file itself is the body. */
export const driveFileQuery = withDriveTarget({
  folderId: id.nullable().optional(),
  name: text(1, 400),
  visibility: driveVisibility.optional(),
});

export const driveDocumentBody = withDriveTarget({
  folderId: id.nullable().optional(),
  visibility: driveVisibility.default('private'),
  name: trimmed(1, 120),
  format: z.enum(['docx', 'xlsx', 'pdf', 'pptx']),
  content: textMax(100000),
});

const placementBox = {
  page: int(1, 5000),
  x: z.number().min(0).max(1),
  y: z.number().min(0).max(1),
  w: z.number().min(0.004).max(1),
  h: z.number().min(0.004).max(1),
};

export const signaturePlacementSchema = z
  .discriminatedUnion('type', [
    z.object({ type: z.literal('signature'), signatureId: id, ...placementBox }),
    z.object({ type: z.literal('text'), text: trimmed(1, 300), ...placementBox }),
  ])
  .refine((box) => box.x + box.w <= 1.001 && box.y + box.h <= 1.001, { error: 'outside_page' });

export const signBody = z.object({
  clientMessageId: text(8, 64),
  body: trimmedMax(2000).default(''),
  placements: z.array(signaturePlacementSchema).min(1).max(300),
  stamp: z.boolean().default(true),
  certificate: z.boolean().default(false),
  acceptBreakingSignatures: z.boolean().default(false),
  timeZone: textMax(64).optional(),
});

export const signingsQuery = z.object({
  before: time.optional(),
  limit: queryLimit(100, 30),
  q: trimmedMax(120).optional(),
});

/** A personal note, created or replaced. */
export const noteBody = z.object({
  title: trimmed(1, 200),
  body: textMax(50000).default(''),
  tags: z.array(noteTagSchema).max(50).default([]),
  fileIds: idsMax(50).default([]),
  links: z
    .array(z.string().regex(/^https?:\/\//i, { error: 'Usa un enlace http o https' }))
    .max(50)
    .default([]),
});

// ---------------------------------------------------------------------------
// Calls, meetings, calendar and booking

export const startCallBody = z.object({
  kind: z.enum(['audio', 'video']).default('audio'),
  deviceKey: deviceKey.optional(),
});

/** Joining, keeping and leaving a call, and entering a room. */
export const callDeviceBody = z.object({ deviceKey: deviceKey.optional() });

export const guestJoinBody = z.object({ name: trimmed(1, 60) });

export const roomBody = z.object({ title: trimmedMax(120).default('') });

export const guestPresenceBody = z.object({ secret: text(20, 100) });

export const callInviteBody = z.object({ userIds: ids(1, 20) });

export const transcriptionBody = z.object({ on: z.boolean(), aiSummary: z.boolean().default(false) });

export const transcriptBody = z.object({
  segments: z
    .array(
      z.object({
        resultId: text(1, 128),
        attendeeId: textMax(128).nullable().optional(),
        externalUserId: textMax(128).nullable().optional(),
        language: textMax(16).nullable().optional(),
        text: trimmed(1, 4000),
        startMs: z.int().min(0),
        endMs: z.int().min(0),
      }),
    )
    .min(1)
    .max(50),
});

export const callsQuery = z.object({ before: timeWithOffset.optional(), limit: queryLimit(100, 30) });

export const callShareBody = z.object({
  conversationId: id,
  what: z.enum(['summary', 'transcript', 'both']).default('both'),
});

export const meetingBody = z.object({
  provider: z.enum(['google', 'microsoft', 'zoom']),
  conversationId: id.nullable().optional(),
  idempotencyKey: text(8, 80),
  title: trimmed(2, 200),
  startsAt: timeWithOffset.nullable().optional(),
  durationMin: int(15, 480).default(30),
  timezone: text(1, 64),
  share: z.boolean().default(true),
});

/** Connecting a mail or meeting provider. */
export const providerConnectBody = z.object({
  platform: z.enum(['web', 'ios', 'android', 'desktop']).default('web'),
  redirectScheme: z.enum(['tolmur', 'brondix']).optional(),
  proofChallenge,
});

/** Confirming a mail or meeting provider connection. */
export const providerConfirmBody = z.object({ receipt: proofChallenge, proofVerifier });

/** A calendar event, created or changed. */
export const calendarEventBody = z.object({
  title: trimmed(2, 200).optional(),
  description: trimmedMax(4000).nullable().optional(),
  location: trimmedMax(500).nullable().optional(),
  startsAt: time.optional(),
  endsAt: time.optional(),
  timezone: text(1, 64).optional(),
  inviteeIds: idsMax(200).optional(),
  originMessageId: id.nullable().optional(),
});

export const rsvpBody = z.object({ rsvp: z.enum(['yes', 'no', 'maybe']) });

export const publicBookingBody = z.object({
  startsAt: timeWithOffset,
  name: trimmed(1, 120),
  email,
  note: trimmedMax(2000).optional(),
  timezone: text(1, 64).default('UTC'),
  lang: lang.default('es'),
  website: textMax(200).optional(),
});

export const bookingRescheduleBody = z.object({ startsAt: timeWithOffset });

/** A booking page, created or changed. */
export const bookingPageBody = z.object({
  slug: bookingSlug.optional(),
  title: trimmed(2, 120).optional(),
  titleEn: trimmedMax(120).nullable().optional(),
  description: trimmedMax(1000).default(''),
  descriptionEn: trimmedMax(1000).nullable().optional(),
  mode: z.enum(['collective', 'round_robin']).optional(),
  durationMin: int(10, 240).optional(),
  bufferMin: int(0, 120).default(0),
  stepMin: int(5, 240).default(30),
  minNoticeMin: int(0, 43200).default(240),
  horizonDays: int(1, 180).default(30),
  timezone: text(1, 64).default('America/Bogota'),
  hours: weeklyHoursSchema.optional(),
  hostIds: ids(1, 12).optional(),
  active: z.boolean().default(true),
});

// ---------------------------------------------------------------------------
// Mail and WhatsApp

export const mailPinBody = z.object({
  provider: mailProvider,
  threadKey: text(1, 500),
  messageId: text(1, 500),
  subject: textMax(300).default(''),
  from: z.object({ name: textMax(200).nullable().optional(), email: textMax(254) }).nullable().optional(),
  date: timeWithOffset.nullable().optional(),
  main: z.boolean().optional(),
  mail: z.boolean().optional(),
});

const queryFlag = z.enum(['1', 'true']);

export const mailMessagesQuery = z.object({
  provider: mailProvider,
  box: z.enum(['inbox', 'sent', 'all']).default('inbox'),
  category: z.enum(['primary', 'promotions', 'updates', 'social', 'forums', 'focused', 'other', 'any']).optional(),
  q: trimmedMax(200).optional(),
  from: trimmedMax(200).optional(),
  to: trimmedMax(200).optional(),
  after: date.optional(),
  before: date.optional(),
  attachments: queryFlag.optional(),
  unread: queryFlag.optional(),
  label: trimmedMax(100).optional(),
  page: textMax(2000).optional(),
});

export const mailShareBody = z
  .object({
    provider: mailProvider,
    messageId: text(1, 500),
    conversationId: id.optional(),
    conversationIds: ids(1, 10).optional(),
    comment: trimmedMax(4000).optional(),
    topicId: id.nullable().optional(),
  })
  .refine(namesAConversation, { error: PICK_A_CHAT });

const ccList = z.array(email).max(20);

export const mailReplyBody = z.object({ body: trimmed(1, 20000), cc: ccList.optional() });

export const sharedMailReplyBody = z.object({
  body: trimmed(1, 20000),
  cc: ccList.optional(),
  attachmentIds: idsMax(10).optional(),
  sendAt: timeWithOffset.optional(),
  notifyChat: z.boolean().default(true),
});

export const sharedMailTaskBody = z.object({
  title: issueTitle,
  ownerId: id.nullable().optional(),
  dueDate: date.nullable().optional(),
  closeOnReply: z.boolean().default(true),
});

export const sharedMailForwardBody = z.object({ conversationIds: ids(1, 10), comment: trimmedMax(4000).optional() });

export const whatsAppShareBody = z
  .object({
    clientMessageId: text(1, 64).optional(),
    accountId: id,
    jid: text(3, 200),
    messageId: text(1, 200).optional(),
    messageIds: z.array(text(1, 200)).min(1).max(50).optional(),
    conversationId: id.optional(),
    conversationIds: ids(1, 10).optional(),
    comment: trimmedMax(4000).optional(),
  })
  .superRefine((share, ctx) => {
    if (!namesAConversation(share)) ctx.addIssue({ code: 'custom', message: PICK_A_CHAT });
    if (share.messageId === undefined && (share.messageIds?.length ?? 0) === 0) {
      ctx.addIssue({ code: 'custom', message: 'Elige al menos un mensaje', path: ['messageIds'] });
    }
  });

export const whatsAppAccountBody = z.object({
  label: trimmed(1, 60),
  kind: waAccountKind,
  pairPhone: phoneNumber,
});

export const whatsAppAccountPatchBody = z.object({
  label: trimmed(1, 60).optional(),
  kind: waAccountKind.optional(),
  sendEnabled: z.boolean().optional(),
  integrationsEnabled: z.boolean().optional(),
});

/** A text to a WhatsApp chat, or the edited text of a draft being sent. */
export const whatsAppTextBody = z.object({ text: trimmed(1, 4000) });

export const whatsAppRelinkBody = z.object({ pairPhone: phoneNumber });

const queryBit = z.enum(['1', '0']);

export const whatsAppChatsQuery = z.object({
  cursor: textMax(4096).optional(),
  accountId: id.optional(),
  category: waChatCategory.optional(),
  groups: queryBit.optional(),
  q: textMax(100).optional(),
  hidden: queryBit.optional(),
  limit: queryLimit(1000, 500),
});

export const whatsAppChatPatchBody = z.object({
  category: waChatCategory.nullable().optional(),
  pinned: z.boolean().optional(),
  hidden: z.boolean().optional(),
  linkedConversationId: id.nullable().optional(),
  inboxPlace: z.enum(['groups', 'dms', 'auto']).nullable().optional(),
  inboxPinned: z.boolean().optional(),
  integrationsShared: z.boolean().optional(),
  readingList: z.boolean().optional(),
});

export const whatsAppMessagesQuery = z.object({ before: time.optional(), limit: queryLimit(200, 60) });

// ---------------------------------------------------------------------------
// Assistant and side panel

export const assistantTurnBody = z.object({
  aiConsent: z.boolean().optional(),
  messages: z
    .array(z.object({ role: z.enum(['user', 'assistant']), content: trimmed(1, 4000) }))
    .min(1)
    .max(20),
  timezone: text(1, 64).default('America/Bogota'),
  lang: lang.default('es'),
});

export const assistantRunBody = z.object({ token: text(10, 8000), text: trimmed(1, 8000).optional() });

/** Opening, starting anew or refreshing the pending items of a source's side panel. */
export const sidePanelSourceBody = z.object({ source: sidePanelSourceSchema });

const quotedMessageIds = z.array(text(1, 200)).max(20);

export const sidePanelMessageBody = z.object({
  source: sidePanelSourceSchema,
  text: trimmed(1, 2000),
  quotedMessageIds: quotedMessageIds.optional(),
  calendar: calendarWindowSchema.optional(),
});

export const sidePanelReplyBody = z.object({
  source: sidePanelSourceSchema,
  tone: z.enum(['me', 'shorter', 'formal', 'more']).optional(),
  quotedMessageIds: quotedMessageIds.optional(),
});

export const sidePanelSuggestBody = z.object({
  source: sidePanelSourceSchema,
  messageIds: z.array(text(1, 200)).min(1).max(30),
  calendar: calendarWindowSchema.optional(),
});

export const sidePanelPendingQuery = z.object({ sources: text(1, 8000) });
