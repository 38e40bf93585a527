import { describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue, ScheduledMessage, WaChat } from '../entities';
import { MemoryKvStore } from '../kv';
import { ClientStore } from './clientStore';

function store(data: Partial<Bootstrap> | null = {}) {
  const s = new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: 'web', deviceName: 'Browser', storage: new MemoryKvStore() });
  if (data) {
    s.set({
      status: 'ready',
      data: { me: { id: 'u1', name: 'Ana' }, conversations: [{ id: 'c1', kind: 'group', openIssues: 0 }], waInbox: [], ...data },
    });
  }
  return s;
}

const scheduled = (id: string, sendAt: string, status: ScheduledMessage['status'] = 'pending'): ScheduledMessage => ({
  id, conversationId: 'c1', body: id, sendAt, status,
});

describe('putScheduled', () => {
  it('keeps the list sorted by send time and lets a sent or cancelled entry leave it', () => {
    const s = store();
    s.putScheduled(scheduled('b', '2026-10-02T08:00:00Z'));
    s.putScheduled(scheduled('a', '2026-10-01T08:00:00Z', 'failed'));
    s.putScheduled(scheduled('b', '2026-09-30T08:00:00Z', 'sending'));
    expect(s.getState().scheduled.map((e) => e.id)).toEqual(['b', 'a']);
    s.putScheduled(scheduled('b', '2026-09-30T08:00:00Z', 'sent'));
    s.putScheduled(scheduled('a', '2026-10-01T08:00:00Z', 'cancelled'));
    expect(s.getState().scheduled).toEqual([]);
  });
});

describe('putMail', () => {
  it('keeps the held full body when a summary of the same mail arrives', () => {
    const s = store();
    s.putMail({ id: 'x', provider: 'google', conversationId: 'c1', body: 'todo el texto', full: true });
    const stored = s.putMail({ id: 'x', provider: 'google', conversationId: 'c1', body: 'resumen', status: 'read' });
    expect(stored).toEqual({ id: 'x', provider: 'google', conversationId: 'c1', body: 'todo el texto', full: true, status: 'read' });
    expect(s.getState().mails.x).toBe(stored);
  });
});

describe('putWaInbox', () => {
  const chat = (jid: string, fields: Partial<WaChat> = {}): WaChat => ({ accountId: 'wa1', jid, inboxPlace: 'dms', ...fields });

  it('moves a listed chat to the end, and takes out one without a place, hidden or private', () => {
    const s = store({ waInbox: [chat('a'), chat('b'), chat('c'), chat('d')] });
    s.putWaInbox(chat('a', { unread: 2 }));
    expect(s.getState().data!.waInbox.map((c) => c.jid)).toEqual(['b', 'c', 'd', 'a']);
    s.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'wa1', jids: ['x'] });
    s.putWaInbox(chat('b', { inboxPlace: null }));
    s.putWaInbox(chat('c', { hidden: true }));
    s.putWaInbox(chat('x'));
    expect(s.getState().data!.waInbox.map((c) => c.jid)).toEqual(['d', 'a']);
  });

  it('does nothing while signed out', () => {
    const s = store(null);
    s.putWaInbox(chat('a'));
    expect(s.getState().data).toBeNull();
  });
});

describe('patchMe, putTopics and putEvents', () => {
  it('merge what they are given', () => {
    const s = store();
    s.patchMe({ dndUntil: '2030-01-01T00:00:00Z' });
    s.putTopics('c1', [{ id: 't1', conversationId: 'c1', name: 'Ruta' }]);
    s.putEvents([{ id: 'e1', conversationId: 'c1', title: 'Cargue', startsAt: 'a', endsAt: 'b' }]);
    expect(s.getState().data!.me).toEqual({ id: 'u1', name: 'Ana', dndUntil: '2030-01-01T00:00:00Z' });
    expect(s.getState().topics.c1.map((t) => t.id)).toEqual(['t1']);
    expect(Object.keys(s.getState().events)).toEqual(['e1']);
  });

  it('patchMe and an empty putEvents change nothing and wake nobody without a reason', () => {
    const s = store(null);
    const listener = vi.fn();
    s.subscribe(listener);
    s.patchMe({ name: 'Otra' });
    s.putEvents([]);
    expect(listener).not.toHaveBeenCalled();
    expect(s.getState().data).toBeNull();
  });
});

describe('putIssues', () => {
  const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't1', title: 'Flota', status: 'open', conversationId: 'c1', updatedAt: '2026-10-01T08:00:00Z', fields: { Zona: 'Sur' }, ...fields });

  it('keeps the held task, and wakes nobody, when a copy of the same change says the same', () => {
    const s = store();
    s.putIssues([task()]);
    const held = s.getState().issues;
    const listener = vi.fn();
    s.subscribe(listener);
    s.putIssues([task()]);
    expect(s.getState().issues).toBe(held);
    expect(listener).not.toHaveBeenCalled();
  });

  it('takes a copy that differs, at the same time of change or a later one, and keeps the held one against an older copy', () => {
    const s = store();
    s.putIssues([task()]);
    s.putIssues([task({ fields: { Zona: 'Norte' } })]);
    expect(s.getState().issues.t1.fields).toEqual({ Zona: 'Norte' });
    s.putIssues([task({ title: 'Bodega', updatedAt: '2026-10-02T08:00:00Z' })]);
    s.putIssues([task({ title: 'Vieja', updatedAt: '2026-09-30T08:00:00Z' })]);
    expect(s.getState().issues.t1.title).toBe('Bodega');
  });
});

describe('recountIssues', () => {
  it("counts the conversation's held tasks that are neither done nor cancelled", () => {
    const s = store();
    const issue = (id: string, status: Issue['status'], conversationId: string | null = 'c1'): Issue => ({ id, title: id, status, conversationId, ownerId: 'u1' });
    s.putIssues([issue('1', 'open'), issue('2', 'waiting'), issue('3', 'done'), issue('4', 'cancelled'), issue('5', 'in_progress', 'c2'), issue('6', 'open', null)]);
    s.recountIssues('c1');
    s.recountIssues(null);
    expect(s.getState().data!.conversations[0].openIssues).toBe(2);
  });
});

describe('deviceKey', () => {
  it('is the loaded device id reduced to letters, digits, "_" and "-", at most 8, and empty before it is loaded', async () => {
    const storage = new MemoryKvStore();
    await storage.set('device:id', 'a.b/c_d-e:f9876543');
    const s = new ClientStore({ onNotice: () => {}, baseUrl: '', platform: 'web', deviceName: 'Browser', storage });
    expect(s.deviceKey).toBe('');
    await s.device();
    expect(s.deviceKey).toBe('abc_d-ef');
  });
});
