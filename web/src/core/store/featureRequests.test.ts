import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../apiError';
import type { Bootstrap, Call, Issue, Message, Reminder, SharedMail, Topic } from '../entities';
import { MemoryKvStore } from '../kv';
import { fakeService } from '../testing/fakeService';
import { ClientStore } from './clientStore';

const ME = 'u-ana';

function boot(fields: Partial<Bootstrap> = {}): Bootstrap {
  return {
    me: { id: ME, name: 'Ana Restrepo', dndUntil: null },
    conversations: [{ id: 'c1', kind: 'group', lastMessageSeq: 3, adminIds: [] }, { id: 'c2', kind: 'group' }],
    waInbox: [],
    ...fields,
  };
}

/** A store showing a signed-in user's data; requests go to the fake service without a token. */
function readyStore(data: Bootstrap = boot()) {
  const storage = new MemoryKvStore();
  const store = new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: 'web', deviceName: 'Browser', storage });
  store.set({ status: 'ready', data });
  return { store, storage };
}

const message = (fields: Partial<Message> = {}): Message => ({
  id: 'm1', conversationId: 'c1', seq: 3, authorId: 'u-bruno', body: 'Hola', createdAt: '2026-09-29T10:00:00Z', ...fields,
});
const issue = (id: string, fields: Partial<Issue> = {}): Issue => ({ id, title: id, status: 'open', conversationId: 'c1', ...fields });
const conv = (store: ClientStore, id: string) => store.getState().data!.conversations.find((c) => c.id === id)!;
const failWith = (status: number, code = 'x') => () => ({ status, body: { error: { code, message: code } } });

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('calls', () => {
  it('an ended answer of another call keeps the live call of the conversation', async () => {
    const { store } = readyStore();
    const live: Call = { id: 'new', conversationId: 'c1', kind: 'audio', endedAt: null };
    store.putCall(live);
    fakeService({ 'POST /calls/old/end': () => ({ body: { call: { id: 'old', conversationId: 'c1', kind: 'audio', endedAt: '2026-09-29T10:00:00Z' } } }) });
    await store.leaveCall('old', true);
    expect(store.getState().calls.c1).toEqual(live);
  });

  it('markCallsSeen zeroes the counter first and keeps it when the request fails', async () => {
    const { store } = readyStore(boot({ missedCalls: 4 }));
    const service = fakeService({ 'POST /calls/seen': failWith(500) });
    await store.markCallsSeen();
    expect(store.getState().data!.missedCalls).toBe(0);
    expect(service.sent.map((r) => r.path)).toEqual(['/calls/seen']);
  });

  it('a leave sent as the page goes away is a keepalive request that still stores the answer', async () => {
    const { store, storage } = readyStore();
    await storage.set('device:id', 'dev-1');
    store.putCall({ id: 'k1', conversationId: 'c1', kind: 'audio', endedAt: null });
    const service = fakeService({ 'POST /calls/k1/leave': () => ({ body: { call: { id: 'k1', conversationId: 'c1', kind: 'audio', endedAt: '2026-09-29T10:00:00Z' } } }) });
    await store.leaveCall('k1', false, undefined, true);
    expect(vi.mocked(fetch).mock.calls[0][1]).toMatchObject({ keepalive: true });
    expect(service.sent[0].body).toEqual({ deviceKey: 'dev-1' });
    expect(store.getState().calls.c1).toBeNull();
  });

  it('the device key falls back to "web" when the device id has no usable character', async () => {
    const { store, storage } = readyStore();
    await storage.set('device:id', '***');
    expect(await store.callDeviceKey()).toBe('web');
    expect(store.deviceKey).toBe('');
  });
});

describe('tasks', () => {
  it('deleteIssue answered with two sub-tasks removes three tasks and their inbox items, then recounts', async () => {
    const { store } = readyStore();
    store.putIssues([issue('p'), issue('s1'), issue('s2'), issue('other')]);
    store.set({ taskInbox: [{ issueId: 'p', reason: 'assigned' }, { issueId: 's2', reason: 'review' }, { issueId: 'other', reason: 'assigned' }] });
    fakeService({ 'DELETE /issues/p': () => ({ body: { deleted: ['p', 's1', 's2'] } }) });
    await store.deleteIssue('p');
    expect(Object.keys(store.getState().issues)).toEqual(['other']);
    expect(store.getState().taskInbox.map((i) => i.issueId)).toEqual(['other']);
    expect(conv(store, 'c1').openIssues).toBe(1);
  });

  it('deleteIssue without a list removes the task alone', async () => {
    const { store } = readyStore();
    store.putIssues([issue('p'), issue('s1')]);
    fakeService({ 'DELETE /issues/p': () => ({ status: 204 }) });
    await store.deleteIssue('p');
    expect(Object.keys(store.getState().issues)).toEqual(['s1']);
  });

  it('updateIssue that moves a task recounts both conversations', async () => {
    const { store } = readyStore();
    store.putIssues([issue('t1'), issue('t2')]);
    fakeService({ 'PATCH /issues/t1': () => ({ body: issue('t1', { conversationId: 'c2' }) }) });
    await store.updateIssue('t1', { conversationId: 'c2' });
    expect([conv(store, 'c1').openIssues, conv(store, 'c2').openIssues]).toEqual([1, 1]);
  });

  it.each([
    [['t9'], 'keeps the inbox and sends nothing for ids it does not hold', ['t1', 't2'], []],
    [['t2', 't9'], 'removes the held ids and posts only them', ['t1'], [{ issueIds: ['t2'] }]],
    [undefined, 'empties the inbox and posts {} without ids', [], [{}]],
  ] as const)('markTaskInboxSeen(%j) %s', async (ids, _what, left, bodies) => {
    const { store } = readyStore();
    store.set({ taskInbox: [{ issueId: 't1', reason: 'assigned' }, { issueId: 't2', reason: 'assigned' }] });
    const service = fakeService({ 'POST /issues/inbox/seen': failWith(500) });
    await store.markTaskInboxSeen(ids ? [...ids] : undefined);
    expect(store.getState().taskInbox.map((i) => i.issueId)).toEqual(left);
    expect(service.sent.map((r) => r.body)).toEqual(bodies);
  });

  it('loadTaskInbox replaces the inbox, and a failed load keeps the held one', async () => {
    const { store } = readyStore();
    store.set({ taskInbox: [{ issueId: 't1', reason: 'assigned' }] });
    fakeService({ 'GET /issues/inbox': failWith(500) });
    expect(await store.loadTaskInbox()).toEqual([{ issueId: 't1', reason: 'assigned' }]);
    expect(store.getState().taskInbox).toEqual([{ issueId: 't1', reason: 'assigned' }]);
    fakeService({ 'GET /issues/inbox': () => ({ body: { items: [{ issueId: 't2', reason: 'ticket' }] } }) });
    await store.loadTaskInbox();
    expect(store.getState().taskInbox).toEqual([{ issueId: 't2', reason: 'ticket' }]);
  });

  it('issueReport keeps the held copy when it is newer and drops a task hidden while it ran', async () => {
    const { store } = readyStore();
    store.putIssues([issue('t1', { title: 'local', updatedAt: '2026-09-29T12:00:00Z' })]);
    fakeService({
      'GET /issues/report': () => {
        store.onAccountEvent({ type: 'issue.hidden', issueId: 't3' } as never);
        return { body: { issues: [issue('t1', { title: 'report', updatedAt: '2026-09-29T11:00:00Z' }), issue('t2'), issue('t3')] } };
      },
    });
    const merged = await store.issueReport();
    expect(merged.map((i) => `${i.id}:${i.title}`)).toEqual(['t1:local', 't2:t2']);
  });

  it('loadIssues drops a task hidden while the list was asked for', async () => {
    const { store } = readyStore();
    fakeService({
      'GET /issues': () => {
        store.onAccountEvent({ type: 'issue.hidden', issueId: 't2' } as never);
        return { body: { issues: [issue('t1'), issue('t2')] } };
      },
    });
    expect((await store.loadIssues({ open: true })).map((i) => i.id)).toEqual(['t1']);
    expect(Object.keys(store.getState().issues)).toEqual(['t1']);
  });

  it('reviewIssue sends the note and files only together', async () => {
    const { store } = readyStore();
    const service = fakeService({ 'PATCH /issues/t1': () => ({ body: issue('t1') }) });
    await store.reviewIssue('t1', 'changes', undefined, ['a1']);
    await store.reviewIssue('t1', 'changes', 'Falta firma', ['a1']);
    expect(service.sent.map((r) => r.body)).toEqual([
      { review: 'changes' },
      { review: 'changes', reviewNote: 'Falta firma', reviewAttachmentIds: ['a1'] },
    ]);
  });
});

describe('reactions and topics', () => {
  const heldMessage = (store: ClientStore, m: Message) =>
    store.setConv('c1', { messages: [m], loaded: true });

  it('a refused reaction restores the reactions exactly as they were', async () => {
    const { store } = readyStore();
    const reactions = [{ emoji: '\u{1F44D}', userIds: ['u-bruno', ME] }, { emoji: '\u2764\uFE0F', userIds: [], external: [{ name: 'Eva', source: 'whatsapp' }] }];
    heldMessage(store, message({ reactions }));
    fakeService({ [`DELETE /messages/m1/reactions/${encodeURIComponent('\u{1F44D}')}`]: failWith(403, 'forbidden') });
    const seen: unknown[] = [];
    store.subscribe(() => seen.push(store.getState().conversations.c1.messages[0].reactions));
    await expect(store.react(message({ reactions }), '\u{1F44D}', false)).rejects.toMatchObject({ code: 'forbidden' });
    expect(seen[0]).toEqual([{ emoji: '\u{1F44D}', userIds: ['u-bruno'] }, reactions[1]]);
    expect(store.getState().conversations.c1.messages[0].reactions).toEqual(reactions);
  });

  it('a "look" answer with a reminder puts it in remindAt order and removes closed ones', async () => {
    const { store } = readyStore();
    const r = (id: string, remindAt: string): Reminder => ({ id, conversationId: 'c1', messageId: 'm0', remindAt });
    store.set({ reminders: [r('a', '2026-09-29T08:00:00Z'), r('b', '2026-09-29T20:00:00Z'), r('x', '2026-09-29T09:00:00Z')] });
    heldMessage(store, message());
    const look = '\u{1F440}';
    const service = fakeService({
      [`PUT /messages/m1/reactions/${encodeURIComponent(look)}`]: () => ({
        body: { message: message({ reactions: [{ emoji: look, userIds: [ME] }] }), reminder: r('new', '2026-09-29T12:00:00Z'), closedReminderIds: ['x'] },
      }),
    });
    await store.react(message(), look, true, { remindAt: '2026-09-29T12:00:00Z' });
    expect(store.getState().reminders.map((x) => x.id)).toEqual(['a', 'new', 'b']);
    expect(service.sent[0].body).toEqual({ remindAt: '2026-09-29T12:00:00Z' });
  });

  it('text that is not one emoji fails with "invalid_emoji" and changes nothing', async () => {
    const { store } = readyStore();
    heldMessage(store, message());
    const service = fakeService();
    const before = store.getState();
    await expect(store.react(message(), 'ok', true)).rejects.toThrow('invalid_emoji');
    expect(store.getState()).toBe(before);
    expect(service.sent).toEqual([]);
  });

  it('a refused reorderTopics puts the previous order back', async () => {
    const { store } = readyStore();
    const topics: Topic[] = ['A', 'B', 'C'].map((id, position) => ({ id, conversationId: 'c1', name: id, position }));
    store.putTopics('c1', topics);
    fakeService({ 'PUT /conversations/c1/topics/order': failWith(500) });
    const orders: string[][] = [];
    store.subscribe(() => orders.push(store.getState().topics.c1.map((t) => t.id)));
    await expect(store.reorderTopics('c1', topics, ['C', 'A', 'B'])).rejects.toBeInstanceOf(ApiError);
    expect(orders).toEqual([['C', 'A', 'B'], ['A', 'B', 'C']]);
  });

  it('deleteTopic untags the loaded messages of that topic', async () => {
    const { store } = readyStore();
    heldMessage(store, message({ topicId: 'T', topicBy: ME }));
    fakeService({ 'DELETE /topics/T': () => ({ body: { topics: [], cleared: 1 } }) });
    expect(await store.deleteTopic({ id: 'T', conversationId: 'c1', name: 'x' })).toBe(1);
    expect(store.getState().conversations.c1.messages[0]).toMatchObject({ topicId: null, topicBy: null });
  });
});

describe('personal settings', () => {
  it('setDnd answered 404 keeps the value on this device and resolves local', async () => {
    const { store, storage } = readyStore();
    fakeService({ 'PUT /me/dnd': failWith(404, 'not_found') });
    const until = '2026-09-30T08:00:00.000Z';
    expect(await store.setDnd(until)).toEqual({ dndUntil: until, local: true });
    expect(await storage.get(`u:${ME}:dnd`)).toBe(until);
    expect(store.getState()).toMatchObject({ dndLocalOnly: true, data: { me: { dndUntil: until } } });
  });

  it('setDnd answered 500 restores the previous value and rejects', async () => {
    const { store, storage } = readyStore(boot({ me: { id: ME, name: 'Ana', dndUntil: '2026-09-29T20:00:00.000Z' } }));
    fakeService({ 'PUT /me/dnd': failWith(500, 'internal') });
    await expect(store.setDnd(null)).rejects.toMatchObject({ status: 500 });
    expect(store.getState().data!.me.dndUntil).toBe('2026-09-29T20:00:00.000Z');
    expect(await storage.get(`u:${ME}:dnd`)).toBeUndefined();
  });

  it('setDnd failing after the session changed leaves the next user\'s record and device value alone', async () => {
    const { store, storage } = readyStore(boot({ me: { id: ME, name: 'Ana', dndUntil: '2026-09-29T20:00:00.000Z' } }));
    let answer!: () => void;
    fakeService({ 'PUT /me/dnd': () => new Promise((done) => (answer = () => done(failWith(404, 'not_found')()))) });
    const setting = store.setDnd('2026-09-30T08:00:00.000Z');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    await store.handleSignedOut({ asked: true });
    store.set({ status: 'ready', data: boot({ me: { id: 'u-bruno', name: 'Bruno', dndUntil: null } }) });
    answer();
    await expect(setting).rejects.toMatchObject({ code: 'session_changed' });
    expect(store.getState().data!.me).toMatchObject({ id: 'u-bruno', dndUntil: null });
    expect(await storage.get('u:u-bruno:dnd')).toBeUndefined();
  });

  it('setConversationPrefs with only a sound leaves the pin and mute alone and sends the object as given', async () => {
    const { store } = readyStore(boot({ conversations: [{ id: 'c1', kind: 'group', pinnedAt: 'P', mutedUntil: 'M' }] }));
    const service = fakeService({ 'PUT /conversations/c1/prefs': failWith(500) });
    await expect(store.setConversationPrefs('c1', { sound: 'gota' })).rejects.toBeInstanceOf(ApiError);
    expect(conv(store, 'c1')).toMatchObject({ pinnedAt: 'P', mutedUntil: 'M', sound: 'gota' });
    expect(service.sent[0].body).toEqual({ sound: 'gota' });
  });

  it('setMemberAdmin writes the answer\'s admins before the reload finishes', async () => {
    const { store } = readyStore();
    let adminsDuringReload: unknown;
    fakeService({
      'PUT /conversations/c1/members/u-bruno/admin': () => ({ body: { adminIds: [ME, 'u-bruno'] } }),
      'GET /bootstrap': () => {
        adminsDuringReload = conv(store, 'c1').adminIds;
        return { body: boot() };
      },
    });
    await store.setMemberAdmin('c1', 'u-bruno', true);
    expect(adminsDuringReload).toEqual([ME, 'u-bruno']);
  });

  it('a creating member whose bootstrap reload fails still resolves with its answer, sent once', async () => {
    const { store } = readyStore();
    const service = fakeService({
      'POST /groups': () => ({ body: { conversationId: 'g1', inviteCode: 'ABCD-1234' } }),
      'GET /bootstrap': failWith(503, 'internal'),
    });
    expect(await store.createGroup({ name: 'Flota' })).toEqual({ conversationId: 'g1', inviteCode: 'ABCD-1234' });
    expect(service.sent.map((r) => `${r.method} ${r.path}`)).toEqual(['POST /groups', 'GET /bootstrap']);
  });

  it('a refused change does not reload the bootstrap', async () => {
    const { store } = readyStore();
    const service = fakeService({ 'POST /directs': failWith(403, 'blocked_user') });
    await expect(store.openDirect('u-bruno')).rejects.toMatchObject({ code: 'blocked_user' });
    expect(service.sent.map((r) => r.path)).toEqual(['/directs']);
  });
});

describe('scheduled messages', () => {
  it('loadScheduled keeps only the entries still to be sent, by sendAt', async () => {
    const { store } = readyStore();
    const entry = (id: string, sendAt: string, status: string) => ({ id, conversationId: 'c1', body: id, sendAt, status });
    fakeService({
      'GET /scheduled': () => ({
        body: {
          scheduled: [
            entry('late', '2026-10-03T00:00:00Z', 'pending'),
            entry('sent', '2026-10-01T00:00:00Z', 'sent'),
            entry('first', '2026-10-01T00:00:00Z', 'failed'),
            entry('gone', '2026-10-02T00:00:00Z', 'cancelled'),
            entry('middle', '2026-10-02T00:00:00Z', 'sending'),
          ],
        },
      }),
    });
    const kept = await store.loadScheduled();
    expect(kept.map((s) => s.id)).toEqual(['first', 'middle', 'late']);
    expect(store.getState().scheduled).toEqual(kept);
  });
});

describe('shared mails', () => {
  const mail = (id: string, fields: Partial<SharedMail> = {}): SharedMail => ({ id, provider: 'google', conversationId: 'c1', ...fields });

  it('120 cards asking at once make requests of 50, 50 and 20 ids; a missing id rejects alone', async () => {
    const { store } = readyStore();
    const service = fakeService({
      'GET /mail/shared': (r) => {
        const ids = new URL(r.path, 'http://x').searchParams.get('ids')!.split(',');
        return { body: { emails: ids.filter((id) => id !== 'm7').map((id) => mail(id)) } };
      },
    });
    const ids = Array.from({ length: 120 }, (_, i) => `m${i}`);
    const outcomes = await Promise.allSettled([...ids.map((id) => store.loadSharedMail(id)), store.loadSharedMail('m0')]);
    expect(service.sent.map((r) => new URL(r.path, 'http://x').searchParams.get('ids')!.split(',').length)).toEqual([50, 50, 20]);
    expect(outcomes.filter((o) => o.status === 'rejected').map((o) => (o as PromiseRejectedResult).reason)).toEqual([
      expect.objectContaining({ status: 404, code: 'not_found', message: 'Correo no disponible' }),
    ]);
    expect((outcomes[120] as PromiseFulfilledResult<SharedMail>).value).toBe(store.getState().mails.m0);
  });

  it('a failed batch rejects every waiting caller', async () => {
    const { store } = readyStore();
    fakeService({ 'GET /mail/shared': failWith(500, 'internal') });
    const outcomes = await Promise.allSettled([store.loadSharedMail('a'), store.loadSharedMail('b')]);
    expect(outcomes.map((o) => o.status)).toEqual(['rejected', 'rejected']);
  });

  it('a batch still waiting at sign-out is never asked, and its callers fail as "session_changed"', async () => {
    vi.useFakeTimers();
    const { store } = readyStore();
    const service = fakeService({ 'GET /mail/shared': () => ({ body: { emails: [mail('a')] } }) });
    const asked = store.loadSharedMail('a');
    const outcome = asked.catch((e: unknown) => e);
    await store.handleSignedOut({ asked: true });
    await vi.advanceTimersByTimeAsync(100);
    expect(service.sent.filter((r) => r.path.startsWith('/mail/shared'))).toEqual([]);
    expect(await outcome).toMatchObject({ code: 'session_changed' });
  });

  it('a comment answer keeps the held scheduled reply', async () => {
    const { store } = readyStore();
    store.putMail(mail('s1', { scheduledReply: { sendAt: 'T' }, full: true, body: 'entero' }));
    fakeService({ 'POST /mail/shared/s1/comments': () => ({ body: { email: mail('s1', { full: false, body: 'corto' }) } }) });
    expect(await store.commentMail('s1', 'ok')).toMatchObject({ scheduledReply: { sendAt: 'T' }, body: 'entero', full: true });
  });

  it('listMail sends neither false nor empty values and true as 1', async () => {
    const { store } = readyStore();
    const service = fakeService({ 'GET /mail/messages': () => ({ body: { items: [], nextPage: null } }) });
    await store.listMail({ unread: false, q: '', attachments: true, box: 'inbox' });
    expect(service.sent[0].path).toBe('/mail/messages?attachments=1&box=inbox');
  });
});

describe('jump to a message', () => {
  const page = (seqs: number[], hasMore: boolean) => ({
    body: { messages: seqs.map((seq) => message({ id: `m${seq}`, seq })), hasMore, lastEventSeq: 7 },
  });

  it('answers false for a message older than the oldest when the service has no older page', async () => {
    const { store } = readyStore(boot({ conversations: [{ id: 'c1', kind: 'group', lastMessageSeq: 7, lastEventSeq: 7 }] }));
    const service = fakeService({ 'GET /conversations/c1/messages': () => page([5, 6, 7], false) });
    expect(await store.ensureMessage('c1', 2)).toBe(false);
    expect(service.sent.filter((r) => r.path.startsWith('/conversations/c1/messages'))).toHaveLength(1);
  });

  it('pages back until the message is held', async () => {
    const { store } = readyStore(boot({ conversations: [{ id: 'c1', kind: 'group', lastMessageSeq: 7, lastEventSeq: 7 }] }));
    const service = fakeService({
      'GET /conversations/c1/messages': (r) => (r.path.includes('before=') ? page([1, 2, 3, 4], false) : page([5, 6, 7], true)),
    });
    expect(await store.ensureMessage('c1', 2)).toBe(true);
    expect(service.sent.filter((r) => r.path.startsWith('/conversations/c1/messages')).map((r) => r.path)).toEqual([
      '/conversations/c1/messages?limit=50',
      '/conversations/c1/messages?before=5&limit=100',
    ]);
  });
});

describe('pins', () => {
  it('ask the service again after a pin changes, here or from another member', async () => {
    const { store } = readyStore();
    let pinned: Message[] = [];
    const service = fakeService({
      'GET /conversations/c1/pins': () => ({ body: { messages: pinned } }),
      'POST /messages/m1/pin': () => ({ body: { messageIds: ['m1'] } }),
    });
    expect(await store.loadPins('c1')).toEqual([]);
    pinned = [message()];
    await store.setMessagePinned(message(), true);
    expect((await store.loadPins('c1')).map((m) => m.id)).toEqual(['m1']);
    pinned = [];
    store.onConversationEvent({ type: 'pins.changed', conversationId: 'c1', eventSeq: 9, messageIds: [] });
    expect(await store.loadPins('c1')).toEqual([]);
    expect(service.sent.filter((r) => r.path === '/conversations/c1/pins')).toHaveLength(3);
  });
});
