// The shapes of the directory's records (people, messages, calls, conversations) with the defaults
// the service gives them, shared by the test fixture and the demo.

/** The password of every seeded person; long enough for the sign-up rule of 10 characters. */
export const FIXTURE_PASSWORD = 'clave-segura-2026';

const SLEEP = { on: false, start: '22:00', end: '07:00', tz: 'America/Bogota', tzAuto: true };

export function person(id, name, email, orgId, extra = {}) {
  return {
    id,
    name,
    email,
    kind: 'human',
    orgId,
    title: null,
    area: null,
    guest: false,
    guestUntil: null,
    sleep: SLEEP,
    password: FIXTURE_PASSWORD,
    features: { calls: true, mail: true },
    ...extra,
  };
}

// The fixture's moment. A demo run seeds around its own start instead, so that its history reads as
// the last few days and its live call as just begun.
const FIXTURE_NOW = Date.UTC(2026, 8, 29, 15, 0, 0);

/** The seed's clock: `at(minutesAgo)` gives the ISO time that many minutes before its moment. */
export function seedClock(demo) {
  const now = demo ? Date.now() : FIXTURE_NOW;
  return (minutesAgo) => new Date(now - minutesAgo * 60_000).toISOString();
}

/** A text message as stored; its id is derived from the conversation's and its number. */
export function message(at, conversationId, seq, authorId, body, minutesAgo, extra = {}) {
  return {
    // The conversation's own last digits keep the ids of seq 1 of two conversations apart.
    id: `${conversationId.slice(0, 24)}${conversationId.slice(-4)}${String(seq).padStart(8, '0')}`,
    conversationId,
    seq,
    kind: 'text',
    authorId,
    body,
    createdAt: at(minutesAgo),
    editedAt: null,
    deletedAt: null,
    replyTo: null,
    attachments: [],
    mentions: [],
    refs: [],
    reactions: [],
    topicId: null,
    ...extra,
  };
}

/** A call that has just begun, as the service keeps it before anyone's devices join. */
export function call(id, conversationId, kind, startedBy, startedAt, extra = {}) {
  return {
    id,
    conversationId,
    kind,
    startedBy,
    startedAt,
    endedAt: null,
    activeUserIds: [],
    guests: [],
    names: {},
    roomId: null,
    myDevices: [],
    transcribing: false,
    hasTranscript: false,
    ringingUserIds: [],
    invited: [],
    invitedUserIds: [],
    devices: {},
    ...extra,
  };
}

export function conversation(id, kind, name, workspaceId, memberIds, extra = {}) {
  return {
    id,
    kind,
    name,
    workspaceId,
    parentId: null,
    parentMessageId: null,
    parentMessageSeq: null,
    deriveKind: null,
    deriveReason: null,
    returnedAt: null,
    memberIds,
    adminIds: [memberIds[0]],
    createdBy: memberIds[0],
    historyFromSeq: 0,
    linkPreviews: 'large',
    linkCount: 0,
    avatarUrl: null,
    level: null,
    internalOrgId: null,
    sideIssueId: null,
    lastEventSeq: 0,
    ...extra,
  };
}

