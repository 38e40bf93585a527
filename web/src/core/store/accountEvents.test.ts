import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue, Reminder, TaskInboxItem } from '../entities';
import type { AccountEvent } from '../events';
import type { StoreNotice } from '../notices';
import { tokens } from '../testing/fakeService';
import type { FakeSocket } from '../testing/fakeSocket';
import { bootstrap, conversation, DEVICE_ID, ME, signedInStore } from '../testing/signedInStore';
import type { ClientState } from './state';

const sockets = vi.hoisted(() => [] as FakeSocket[]);
vi.mock('socket.io-client', async () => (await import('../testing/fakeSocket')).fakeSocketModule(sockets));

const IN_AN_HOUR = () => new Date(Date.now() + 3_600_000).toISOString();
const issue = (id: string, fields: Partial<Issue> = {}): Issue => ({ id, title: id, status: 'open', conversationId: 'c1', ...fields });
const inboxItem = (issueId: string): TaskInboxItem => ({ issueId, reason: 'assigned' });
const reminder = (id: string, remindAt: string): Reminder => ({ id, conversationId: 'c1', messageId: 'm1', remindAt });
const call = { id: 'k1', conversationId: 'c1', kind: 'audio' as const };
const thisDevice = DEVICE_ID.replace(/[^A-Za-z0-9_-]/g, '').slice(0, 8);

interface Row {
  name: string;
  boot?: (b: Bootstrap) => Bootstrap;
  before?: Partial<ClientState>;
  event: AccountEvent;
  state?: (s: ClientState) => unknown;
  expected?: unknown;
  notices: StoreNotice[];
}

const dnd = (b: Bootstrap): Bootstrap => ({ ...b, me: { ...b.me, dndUntil: IN_AN_HOUR() } });
const withAvailability = (b: Bootstrap): Bootstrap => ({
  ...b,
  me: { ...b.me, availability: { mode: 'available', revision: 5 } },
  people: [{ id: 'u-bruno', name: 'Bruno', availability: { mode: 'busy', revision: 5 } }],
});
const waBoot = (b: Bootstrap): Bootstrap => ({
  ...b,
  waInbox: [
    { accountId: 'wa1', jid: 'j1', inboxPlace: 'dms' },
    { accountId: 'wa1', jid: 'j2', inboxPlace: 'dms' },
  ],
});

const rows: Row[] = [
  {
    name: 'call.ringing during do-not-disturb updates calls with no notice',
    boot: dnd,
    event: { type: 'call.ringing', call, callerName: 'Bruno', conversationTitle: 'Operaciones' },
    state: (s) => s.calls.c1,
    expected: call,
    notices: [],
  },
  {
    name: 'call.ringing otherwise rings',
    event: { type: 'call.ringing', call, callerName: 'Bruno', conversationTitle: 'Operaciones' },
    notices: [{ kind: 'callRinging', call, callerName: 'Bruno', conversationTitle: 'Operaciones' }],
  },
  { name: "call.answered with this device's key raises no notice", event: { type: 'call.answered', callId: 'k1', deviceKey: thisDevice, label: 'Navegador' }, notices: [] },
  {
    name: 'call.answered on another device says so',
    event: { type: 'call.answered', callId: 'k1', deviceKey: 'other', label: 'Teléfono' },
    notices: [{ kind: 'callHandled', callId: 'k1', how: 'answered', label: 'Teléfono' }],
  },
  { name: 'call.declined always raises one', event: { type: 'call.declined', callId: 'k1' }, notices: [{ kind: 'callHandled', callId: 'k1', how: 'declined' }] },
  {
    name: 'call.transcript hands the whole event over',
    event: { type: 'call.transcript', callId: 'k1', summary: 'listo' },
    notices: [{ kind: 'callTranscript', event: { type: 'call.transcript', callId: 'k1', summary: 'listo' } }],
  },
  { name: 'call.updated merges the call', event: { type: 'call.updated', call }, state: (s) => s.calls, expected: { c1: call }, notices: [] },
  { name: 'calls.missed sets the count', event: { type: 'calls.missed', missedCalls: 3 }, state: (s) => s.data?.missedCalls, expected: 3, notices: [] },
  {
    name: 'issue.inbox_seen without ids empties the inbox',
    before: { taskInbox: [inboxItem('i1'), inboxItem('i2')] },
    event: { type: 'issue.inbox_seen' },
    state: (s) => s.taskInbox,
    expected: [],
    notices: [],
  },
  {
    name: 'issue.inbox_seen with ids removes those',
    before: { taskInbox: [inboxItem('i1'), inboxItem('i2')] },
    event: { type: 'issue.inbox_seen', issueIds: ['i1'] },
    state: (s) => s.taskInbox,
    expected: [inboxItem('i2')],
    notices: [],
  },
  {
    name: 'issue.inbox puts the item first, once, and stores its task',
    before: { taskInbox: [inboxItem('i2'), inboxItem('i1')] },
    event: { type: 'issue.inbox', item: { issueId: 'i1', reason: 'review' }, issue: issue('i1') },
    state: (s) => [s.taskInbox, s.issues.i1?.id],
    expected: [[{ issueId: 'i1', reason: 'review' }, inboxItem('i2')], 'i1'],
    notices: [{ kind: 'taskInbox', item: { issueId: 'i1', reason: 'review' }, issue: issue('i1') }],
  },
  {
    name: 'issue.inbox in quiet time raises no notice',
    boot: dnd,
    event: { type: 'issue.inbox', item: inboxItem('i1') },
    state: (s) => s.taskInbox,
    expected: [inboxItem('i1')],
    notices: [],
  },
  {
    name: 'issue.hidden takes the task and its inbox entry away and recounts',
    before: { issues: { i1: issue('i1'), i2: issue('i2') }, taskInbox: [inboxItem('i1')] },
    event: { type: 'issue.hidden', issueId: 'i1', conversationId: 'c1' },
    state: (s) => [Object.keys(s.issues), s.taskInbox, s.data?.conversations[0].openIssues],
    expected: [['i2'], [], 1],
    notices: [],
  },
  {
    name: 'issue.updated stores the task and recounts its conversation',
    before: { issues: { i2: issue('i2', { status: 'done' }) } },
    event: { type: 'issue.updated', issue: issue('i1') },
    state: (s) => s.data?.conversations[0].openIssues,
    expected: 1,
    notices: [],
  },
  {
    name: "issue.personal keeps the user's own task and not another's",
    event: { type: 'issue.personal', issue: issue('p1', { conversationId: null, ownerId: 'u-bruno' }) },
    state: (s) => s.issues,
    expected: {},
    notices: [],
  },
  {
    name: 'person.availability with an equal revision applies',
    boot: withAvailability,
    event: { type: 'person.availability', userId: 'u-bruno', availability: { mode: 'away', revision: 5 } },
    state: (s) => s.data?.people?.[0].availability?.mode,
    expected: 'away',
    notices: [],
  },
  {
    name: 'person.availability with a lower revision is ignored',
    boot: withAvailability,
    event: { type: 'person.availability', userId: ME, availability: { mode: 'away', revision: 4 } },
    state: (s) => s.data?.me.availability?.mode,
    expected: 'available',
    notices: [],
  },
  {
    name: "person.availability of the user changes the user's own",
    boot: withAvailability,
    event: { type: 'person.availability', userId: ME, availability: { mode: 'away', revision: 6 } },
    state: (s) => s.data?.me.availability,
    expected: { mode: 'away', revision: 6 },
    notices: [],
  },
  {
    name: 'reminder.due is inserted in order with a notice',
    before: { reminders: [reminder('r1', '2026-09-29T08:00:00Z'), reminder('r2', '2026-09-29T10:00:00Z'), reminder('r3', '2026-09-29T12:00:00Z')] },
    event: { type: 'reminder.due', reminder: reminder('r3', '2026-09-29T09:00:00Z') },
    state: (s) => s.reminders.map((r) => r.id),
    expected: ['r1', 'r3', 'r2'],
    notices: [{ kind: 'reminder', reminder: reminder('r3', '2026-09-29T09:00:00Z') }],
  },
  {
    name: 'event.soon stores the event and says so',
    event: { type: 'event.soon', event: { id: 'e1', conversationId: 'c1', title: 'Cargue', startsAt: 'a', endsAt: 'b' }, minutes: 10 },
    state: (s) => s.events.e1?.title,
    expected: 'Cargue',
    notices: [{ kind: 'eventSoon', event: { id: 'e1', conversationId: 'c1', title: 'Cargue', startsAt: 'a', endsAt: 'b' }, minutes: 10 }],
  },
  {
    name: 'scheduled.updated of a sent message drops it',
    before: { scheduled: [{ id: 's1', conversationId: 'c1', body: 'x', sendAt: 'a', status: 'pending' }] },
    event: { type: 'scheduled.updated', scheduled: { id: 's1', conversationId: 'c1', body: 'x', sendAt: 'a', status: 'sent' } },
    state: (s) => s.scheduled,
    expected: [],
    notices: [],
  },
  {
    name: 'wa.privacy hides the chat and raises waRevision',
    boot: waBoot,
    event: { type: 'wa.privacy', accountId: 'wa1', jids: ['j1'] },
    state: (s) => [s.data?.waInbox.map((c) => c.jid), s.waRevision],
    expected: [['j2'], 1],
    notices: [],
  },
  {
    name: 'wa.inbox of a chat leaving the inbox takes it out',
    boot: waBoot,
    event: { type: 'wa.inbox', chat: { accountId: 'wa1', jid: 'j1', inboxPlace: null } },
    state: (s) => s.data?.waInbox.map((c) => c.jid),
    expected: ['j2'],
    notices: [],
  },
  { name: 'whatsapp.updated raises waRevision', event: { type: 'whatsapp.updated' }, state: (s) => s.waRevision, expected: 1, notices: [] },
  { name: 'wa.drafts raises waRevision', event: { type: 'wa.drafts' }, state: (s) => s.waRevision, expected: 1, notices: [] },
  { name: 'drive.updated raises driveRevision', event: { type: 'drive.updated' }, state: (s) => s.driveRevision, expected: 1, notices: [] },
  { name: 'me.dnd patches the user', event: { type: 'me.dnd', dndUntil: '2030-01-01T00:00:00Z' }, state: (s) => s.data?.me.dndUntil, expected: '2030-01-01T00:00:00Z', notices: [] },
  {
    name: 'me.sleep patches the user',
    event: { type: 'me.sleep', sleep: { on: true, start: '22:00', end: '07:00', tz: 'America/Bogota' } },
    state: (s) => s.data?.me.sleep?.on,
    expected: true,
    notices: [],
  },
  {
    name: 'read.updated with a revision applies the confirmed marker',
    boot: (b) => ({ ...b, conversations: [conversation('c1', { lastMessageSeq: 12, lastReadSeq: 8, unread: 4, readRevision: 3, unreadMentions: 2 })] }),
    event: { type: 'read.updated', conversationId: 'c1', seq: 12, readRevision: 4, unreadMentions: 0 },
    state: (s) => s.data?.conversations[0],
    expected: expect.objectContaining({ lastReadSeq: 12, unread: 0, readRevision: 4, unreadMentions: 0 }),
    notices: [],
  },
  { name: 'an unknown type changes nothing', event: { type: 'unheard.of' } as unknown as AccountEvent, notices: [] },
];

beforeEach(() => {
  sockets.length = 0;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('account events', () => {
  it.each(rows)('$name', async (row) => {
    const boot = (row.boot ?? ((b) => b))(bootstrap({ conversations: [conversation('c1')] }));
    const { store, notices } = await signedInStore(sockets, { boot });
    if (row.before) store.set(row.before);
    notices.length = 0;
    const before = store.getState();
    store.onAccountEvent(row.event);
    if (row.state) expect(row.state(store.getState())).toEqual(row.expected);
    else if (row.notices.length === 0) expect(store.getState()).toBe(before);
    expect(notices).toEqual(row.notices);
  });

  it("issue.updated that leaves its chat's open count as it was keeps the bootstrap data", async () => {
    const { store } = await signedInStore(sockets, { boot: bootstrap({ conversations: [conversation('c1', { openIssues: 1 })] }) });
    store.set({ issues: { i1: issue('i1') } });
    const data = store.getState().data;
    store.onAccountEvent({ type: 'issue.updated', issue: issue('i1', { review: 'pending' }) });
    expect(store.getState().issues.i1?.review).toBe('pending');
    expect(store.getState().data).toBe(data);
    store.onAccountEvent({ type: 'issue.updated', issue: issue('i1', { status: 'done' }) });
    expect(store.getState().data?.conversations[0].openIssues).toBe(0);
  });

  it('read.updated of revision 7 holds against a later read answer of revision 6', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const boot = bootstrap({ conversations: [conversation('c1', { lastMessageSeq: 20, lastReadSeq: 10, unread: 10, readRevision: 5 })] });
    const { store } = await signedInStore(sockets, {
      boot,
      routes: { 'POST /conversations/c1/read': () => ({ body: { lastReadSeq: 15, readRevision: 6, unreadMentions: 0 } }) },
    });
    store.markRead('c1', 15);
    store.onAccountEvent({ type: 'read.updated', conversationId: 'c1', seq: 18, readRevision: 7 });
    await vi.advanceTimersByTimeAsync(400);
    expect(store.getState().data?.conversations[0]).toMatchObject({ lastReadSeq: 18, readRevision: 7, unread: 2 });
  });

  it.each<[string, AccountEvent]>([
    ['read.updated without a revision', { type: 'read.updated', conversationId: 'c1', seq: 3 }],
    ['prefs.updated', { type: 'prefs.updated' }],
  ])('%s reloads the bootstrap 250 ms later', async (_name, event) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { store, service } = await signedInStore(sockets);
    store.onAccountEvent(event);
    await vi.advanceTimersByTimeAsync(250);
    expect(service.to('GET', '/bootstrap')).toHaveLength(2);
  });

  it("scope.changed from the channel brings a person's new name to the people and keeps the chats they share", async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const direct = conversation('c1', { kind: 'direct', memberIds: [ME, 'u-bruno'], unread: 2, lastReadSeq: 8 });
    let bruno = 'Bruno';
    const { store, socket } = await signedInStore(sockets, {
      routes: { 'GET /bootstrap': () => ({ body: bootstrap({ people: [{ id: 'u-bruno', name: bruno }], conversations: [direct] }) }) },
    });
    bruno = 'Bruno Díaz';
    socket().serverEmit('account.event', { type: 'scope.changed' });
    await vi.advanceTimersByTimeAsync(249);
    expect(store.getState().data?.people?.map((p) => p.name)).toEqual(['Bruno']);
    await vi.advanceTimersByTimeAsync(1);
    const data = store.getState().data!;
    expect(data.people?.map((p) => [p.id, p.name])).toEqual([['u-bruno', 'Bruno Díaz']]);
    expect(data.conversations.map((c) => [c.id, c.memberIds, c.unread])).toEqual([['c1', [ME, 'u-bruno'], 2]]);
  });

  it('scope.changed reloads the bootstrap and the open tasks, and reminders.changed the reminders', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { store, service } = await signedInStore(sockets, {
      routes: {
        'POST /auth/refresh': () => ({ body: tokens('tok-2') }),
        'GET /reminders': () => ({ body: { reminders: [reminder('r9', '2026-10-01T08:00:00Z')] } }),
      },
    });
    expect(service.to('GET', '/issues?open=1')).toHaveLength(0);
    store.onAccountEvent({ type: 'scope.changed' });
    store.onAccountEvent({ type: 'reminders.changed' });
    await vi.advanceTimersByTimeAsync(250);
    expect(service.to('GET', '/bootstrap')).toHaveLength(2);
    expect(service.to('GET', '/issues?open=1')).toHaveLength(1);
    expect(store.getState().reminders.map((r) => r.id)).toEqual(['r9']);
  });
});
