import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AttachmentSummary, Bootstrap, Conversation, Person } from '../../core/entities';
import { setLanguage } from '../i18n';
import {
  bucketConversations,
  compareConversations,
  conversationCounterpart,
  conversationPreview,
  conversationSubtitle,
  conversationTitle,
  copyText,
  counterpartOrgLabel,
  directPeerId,
  effectiveUnread,
  findDirectWith,
  formatListTime,
  initials,
  OrgMark,
  orgAccentColor,
  peopleDirectory,
  PersonAvatar,
  personColor,
  personColorIndex,
  postableConversations,
  recentDirectPeople,
  waChatAsConversation,
  withThreadUnread,
} from './index';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

beforeEach(() => setLanguage('es'));
afterEach(() => vi.useRealTimers());

const conv = (id: string, extra: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', ...extra });
const counts = (extra: Partial<AttachmentSummary> & { count: number }): AttachmentSummary => ({
  voices: 0, images: 0, videos: 0, files: 0, firstName: null, voiceDurationMs: null, ...extra,
});
const person = (id: string, name: string, orgId: string | null = null, extra: Partial<Person> = {}): Person => ({
  id,
  name,
  kind: 'human',
  orgId,
  ...extra,
});

function data(extra: Partial<Bootstrap> = {}): Bootstrap {
  return {
    me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o1' },
    people: [
      person('me', 'Ana Restrepo', 'o1'),
      person('p1', 'Bruno Salazar', 'o1', { title: 'Coordinador' }),
      person('p2', 'Carla Mejía', 'o2'),
      person('p3', 'Diego Ortiz', 'o3'),
      person('p4', 'Elena Ruiz', 'o4'),
      person('p5', 'Félix Gómez', null, { guest: true }),
      person('bot', 'Qx', 'o1', { kind: 'agent' }),
    ],
    organizations: [
      { id: 'o1', name: 'Andes', myRole: 'owner' },
      { id: 'o2', name: 'Caribe' },
      { id: 'o3', name: 'Delta' },
      { id: 'o4', name: 'Eje' },
    ],
    workspaces: [
      { id: 'home', name: 'Andes', isOrgHome: true, organizationIds: ['o1'], owningOrgId: 'o1' },
      { id: 'w2', name: 'Puerto', organizationIds: ['o1', 'o2'], owningOrgId: 'o1' },
      { id: 'w3', name: 'Feria', organizationIds: ['o3'], owningOrgId: 'o3', myRole: 'guest' },
    ],
    conversations: [],
    waInbox: [],
    ...extra,
  };
}

const FUTURE = '2999-01-01T00:00:00Z';

describe('unread and order', () => {
  it.each([
    ['muted, 5 unread, no mentions', { unread: 5, mutedUntil: FUTURE }, 0],
    ['muted, 5 unread, one mention', { unread: 5, mutedUntil: FUTURE, unreadMentions: 1 }, 5],
    ['mute over', { unread: 5, mutedUntil: '2000-01-01T00:00:00Z' }, 5],
    ['nothing', {}, 0],
  ])('effectiveUnread: %s', (_, extra, expected) => {
    expect(effectiveUnread(conv('c', extra))).toBe(expected);
  });

  it('orders pinned, then mentions, then unread, then last human activity, then id', () => {
    const list = [
      conv('z-old', { lastMessageAt: '2026-01-01T00:00:00Z' }),
      conv('b-same', { lastMessageAt: '2026-02-01T00:00:00Z' }),
      conv('a-same', { lastMessageAt: '2026-02-01T00:00:00Z' }),
      conv('unread', { unread: 2, lastMessageAt: '2025-01-01T00:00:00Z' }),
      conv('mention', { unread: 1, unreadMentions: 1, lastMessageAt: '2025-01-01T00:00:00Z' }),
      conv('pinned', { pinnedAt: '2020-01-01T00:00:00Z' }),
      // The last message is a system message at a later time: the human one counts.
      conv('system-late', {
        lastMessageAt: '2026-12-01T00:00:00Z',
        lastHumanPreview: { authorId: 'p1', body: 'hola', createdAt: '2025-06-01T00:00:00Z' },
      }),
    ];
    expect(list.sort(compareConversations).map((c) => c.id)).toEqual([
      'pinned',
      'mention',
      'unread',
      'a-same',
      'b-same',
      'z-old',
      'system-late',
    ]);
    const runs = bucketConversations(list, (c) => c);
    expect(runs.map((r) => [r.bucket, r.items.length])).toEqual([
      ['pinned', 1],
      ['unread', 2],
      ['recent', 4],
    ]);
  });

  it('adds the effective unread and mentions of derived threads, not of side chats', () => {
    const parent = conv('p', { unread: 1 });
    const all = [
      parent,
      conv('t1', { parentId: 'p', deriveKind: 'thread', unread: 3, unreadMentions: 1 }),
      conv('t2', { parentId: 'p', deriveKind: 'thread', unread: 4, mutedUntil: FUTURE }),
      conv('s', { parentId: 'p', deriveKind: 'side', unread: 9 }),
    ];
    expect(withThreadUnread(parent, all)).toMatchObject({ unread: 4, unreadMentions: 1 });
    expect(withThreadUnread(parent, [])).toBe(parent);
  });
});

describe('titles, subtitles and previews', () => {
  const d = data();
  it.each([
    ['a self chat', conv('s', { kind: 'direct', memberIds: ['me'] }), 'Tú'],
    ['a direct chat', conv('d', { kind: 'direct', memberIds: ['me', 'p1'] }), 'Bruno Salazar'],
    ['a direct chat with somebody unknown', conv('d', { kind: 'direct', memberIds: ['me', 'zz'] }), 'Directo'],
    ['an unnamed multi of five known others', conv('m', { kind: 'multi', memberIds: ['me', 'p1', 'zz', 'p2', 'p3', 'p4', 'p5'] }), 'Bruno, Carla, Diego y 2 más'],
    ['an unnamed multi of unknown people', conv('m', { kind: 'multi', memberIds: ['me', 'zz'] }), 'Chat grupal'],
    ['the default internal team', conv('i', { kind: 'internal', name: 'Equipo interno' }), 'Equipo interno'],
    ['a side chat of a question', conv('x', { kind: 'multi', name: 'Consulta · ¿precio?', deriveKind: 'side', parentId: 'p' }), 'Sidechat · ¿precio?'],
    ['a nameless group', conv('g'), 'Conversación'],
  ])('titles %s', (_, c, expected) => {
    expect(conversationTitle(d, c)).toBe(expected);
  });

  it('gives my own id as the peer of a self chat and finds it for my id', () => {
    const self = conv('s', { kind: 'direct', memberIds: ['me'] });
    const withSelf = data({ conversations: [conv('d', { kind: 'direct', memberIds: ['me', 'p1'] }), self] });
    expect(directPeerId(withSelf, self)).toBe('me');
    expect(findDirectWith(withSelf, 'me')).toBe(self);
    expect(findDirectWith(withSelf, 'p1')?.id).toBe('d');
    expect(findDirectWith(withSelf, 'p2')).toBeNull();
  });

  it('labels the counterparts of a multi conversation of four organizations as two and "+2"', () => {
    const c = conv('m', { kind: 'multi', memberIds: ['me', 'p2', 'p3', 'p4', 'p1'] });
    expect(counterpartOrgLabel(d, c)).toBe('Caribe · Delta +2');
  });

  it('leaves out a counterpart that begins the title, accents and case aside', () => {
    const withAcme = data({ organizations: [{ id: 'o1', name: 'Andes', myRole: 'owner' }, { id: 'o2', name: 'Acmé' }] });
    const c = conv('g', { workspaceId: 'w2', name: 'acme ventas' });
    expect(conversationCounterpart(withAcme, c, 'acme ventas')).toBeNull();
    expect(conversationCounterpart(withAcme, c, 'Ventas')).toBe('Acmé');
  });

  it.each([
    ['a direct chat', conv('d', { kind: 'direct', memberIds: ['me', 'p1'] }), 'Coordinador · Andes'],
    ['a direct chat with a guest', conv('d', { kind: 'direct', memberIds: ['me', 'p5'] }), 'Tercero invitado'],
    ['a multi', conv('m', { kind: 'multi', memberIds: ['me', 'p2'] }), 'Chat grupal · Andes, Caribe'],
    ['a group with another company', conv('g', { workspaceId: 'w2', name: 'Despachos' }), 'Caribe · Puerto'],
    ['an internal group at home', conv('i', { kind: 'internal', workspaceId: 'home', name: 'Equipo' }), 'Andes · Interno'],
    ['a leadership group where I am a guest', conv('l', { workspaceId: 'w3', name: 'Junta', level: 'directivo' }), 'Delta · Feria · Directivo'],
  ])('subtitles %s', (_, c, expected) => {
    expect(conversationSubtitle(d, c)).toBe(expected);
  });

  it.each([
    ['my own message', { kind: 'group' as const, lastHumanPreview: { authorId: 'me', body: ' listo\n ya ' } }, 'Tú: listo ya'],
    ['in a direct chat, no author', { kind: 'direct' as const, memberIds: ['me', 'p1'], lastHumanPreview: { authorId: 'p1', body: 'hola' } }, 'hola'],
    ['another author in a group', { lastHumanPreview: { authorId: 'p2', body: 'hola' } }, 'Carla: hola'],
    ['a view-once photo', { lastHumanPreview: { authorId: 'p2', body: '', viewOnce: true, attachments: counts({ count: 1, images: 1, firstName: 'x.jpg' }) } }, 'Carla: ① Foto'],
    ['a view-once voice note', { lastHumanPreview: { authorId: 'p2', body: '', viewOnce: true, attachments: counts({ count: 2, voices: 1, images: 1 }) } }, 'Carla: ① Nota de voz'],
    ['my photo without text', { lastHumanPreview: { authorId: 'me', body: '', attachments: counts({ count: 1, images: 1, firstName: 'x.jpg' }) } }, 'Tú: 📷 Foto'],
    ['a file with a caption', { lastHumanPreview: { authorId: 'p2', body: 'el acta', attachments: counts({ count: 1, files: 1, firstName: 'acta.pdf' }) } }, 'Carla: 📎 acta.pdf · el acta'],
    ['the first characters of a long message', { lastHumanPreview: { authorId: 'p2', body: `${'a'.repeat(299)} ${'b'.repeat(32_000)}` } }, `Carla: ${'a'.repeat(299)}`],
    ['the view-once mark', { lastMessagePreview: '①' }, '① Mensaje'],
    ['nothing', {}, null],
  ])('previews %s', (_, extra, expected) => {
    expect(conversationPreview(d, conv('c', extra as Partial<Conversation>))).toBe(expected);
  });

  it.each([
    ['   ', '?'],
    ['ana maría', 'AM'],
    ['(Ventas) Luis', 'VL'],
    ['Bruno', 'B'],
  ])('initials of %j is %s', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});

describe('people', () => {
  it('lists the people I have direct chats with, most recent first, without self chats and agents', () => {
    const d = data({
      conversations: [
        conv('a', { kind: 'direct', memberIds: ['me', 'p1'], lastMessageAt: '2026-01-01T00:00:00Z' }),
        conv('b', { kind: 'direct', memberIds: ['me', 'p2'], lastMessageAt: '2026-03-01T00:00:00Z' }),
        conv('s', { kind: 'direct', memberIds: ['me'], lastMessageAt: '2026-04-01T00:00:00Z' }),
        conv('q', { kind: 'direct', memberIds: ['me', 'bot'], lastMessageAt: '2026-05-01T00:00:00Z' }),
        conv('t', { kind: 'direct', memberIds: ['me', 'p3'], parentId: 'a', deriveKind: 'thread' }),
      ],
    });
    expect(recentDirectPeople(d)).toEqual(['p2', 'p1']);
  });

  it('groups the directory with my organization first and guests last', () => {
    const groups = peopleDirectory(data(), '');
    expect(groups.map((g) => g.org?.name ?? 'guests')).toEqual(['Andes', 'Caribe', 'Delta', 'Eje', 'guests']);
    expect(groups[0].people.map((p) => p.id)).toEqual(['me', 'p1']);
    expect(groups[0].isMine).toBe(true);
    expect(peopleDirectory(data(), 'yo')[0].people.map((p) => p.id)).toEqual(['me']);
    expect(peopleDirectory(data(), 'y').flatMap((g) => g.people.map((p) => p.id))).toEqual([]);
    expect(peopleDirectory(data(), 'MEJIA', ['me']).flatMap((g) => g.people.map((p) => p.id))).toEqual(['p2']);
  });

  it('keeps only conversations I can post in, not threads, not where I am a guest', () => {
    const d = data({
      conversations: [
        conv('ok', { canPost: true }),
        conv('no', { canPost: false }),
        conv('thread', { canPost: true, parentId: 'ok', deriveKind: 'thread' }),
        conv('guest', { canPost: true, workspaceId: 'w3' }),
      ],
    });
    expect(postableConversations(d).map((c) => c.id)).toEqual(['ok']);
  });
});

describe('colours and marks', () => {
  it('gives a person the same colour whatever the case of the id', () => {
    const id = '0b000000-0000-4000-8000-00000000abcd';
    expect(personColorIndex(id.toUpperCase())).toBe(personColorIndex(id));
    expect(personColor(null)).toBe('#8a8177');
    // FNV-1a of "a": 0xe40c292c, modulo 8.
    expect(personColorIndex('a')).toBe(0xe40c292c % 8);
  });

  it.each([
    [{ id: 'o', name: 'x', colorBg: '#1A7F51' }, '#1A7F51'],
    [{ id: 'o', name: 'x', colorBg: '#F5E3B3' }, '#B45309'],
    [{ id: 'o', name: 'x', colorBg: 'navy' }, '#B45309'],
    [null, '#B45309'],
  ])('orgAccentColor(%j) is %s', (org, expected) => {
    expect(orgAccentColor(org)).toBe(expected);
  });

  it('turns a WhatsApp chat into a conversation that sorts among the others', () => {
    const chat = { accountId: 'acc', jid: '1@g.us', name: 'Familia', unread: 2, inboxPinnedAt: null, lastMessageAt: '2026-01-01T00:00:00Z' };
    expect(waChatAsConversation(chat)).toMatchObject({ id: 'wa:acc:1@g.us', kind: 'group', unread: 2, pinnedAt: null });
  });
});

describe('time and clipboard', () => {
  it('shows the hour for earlier today and day and month for yesterday 23:59', () => {
    const now = new Date(2026, 8, 29, 15, 0);
    expect(formatListTime(new Date(2026, 8, 29, 9, 5).toISOString(), now)).toMatch(/09:05|9:05/);
    const yesterday = formatListTime(new Date(2026, 8, 28, 23, 59).toISOString(), now);
    expect(yesterday).toMatch(/28/);
    expect(yesterday).not.toMatch(/23:59/);
    expect(formatListTime(null, now)).toBe('');
  });

  it('copies through the fallback when the clipboard refuses and gives the browser answer', async () => {
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: () => Promise.reject(new Error('denied')) },
    });
    const exec = vi.fn(() => true);
    (document as unknown as { execCommand: unknown }).execCommand = exec;
    await expect(copyText('hola')).resolves.toBe(true);
    expect(exec).toHaveBeenCalledWith('copy');
    expect(document.querySelector('textarea')).toBeNull();
    exec.mockReturnValue(false);
    await expect(copyText('hola')).resolves.toBe(false);
  });
});

describe('PersonAvatar', () => {
  it('drops an availability badge within a minute of its end', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-09-29T15:00:10Z'));
    const host = document.createElement('div');
    const root = createRoot(host);
    const p = person('p1', 'Bruno Salazar', 'o1', { availability: { mode: 'busy', until: '2026-09-29T15:00:40Z' } });
    await act(async () => root.render(<PersonAvatar person={p} size={40} />));
    const badge = host.querySelector('.availability-badge');
    expect(badge?.getAttribute('aria-label')).toBe('Ocupado');
    expect(host.textContent).toContain('BS');
    await act(async () => void vi.advanceTimersByTime(60_000));
    expect(host.querySelector('.availability-badge')).toBeNull();
    const ended = person('p2', 'X', null, { availability: { mode: 'focus', until: '2026-09-29T14:00:00Z' } });
    await act(async () => root.render(<PersonAvatar person={ended} />));
    expect(host.querySelector('.availability-badge')).toBeNull();
    await act(async () => root.render(<PersonAvatar person={{ id: '0a9a9a9a-0000-4000-8000-000000000066', name: 'qx' }} />));
    expect(host.querySelector('.qx-avatar img')?.getAttribute('alt')).toBe('qx');
    await act(async () => root.unmount());
  });
});

describe('OrgMark', () => {
  it.each([
    ['its own letters and colours', { mark: 'AL', colorBg: '#123456', colorFg: '#ffffff' }, 'AL', '#123456'],
    ['the initials of its name without a mark', { mark: null, colorBg: null }, 'AL', 'var(--surface)'],
    ['the initials of its name with an empty mark', { mark: '' }, 'AL', 'var(--surface)'],
    ['"◦" without an organization', null, '◦', 'var(--surface)'],
  ])('shows %s', async (_, fields, text, background) => {
    const host = document.createElement('div');
    const root = createRoot(host);
    await act(async () => root.render(<OrgMark org={fields && { id: 'o1', name: 'Andes Logística', ...fields }} size={38} />));
    const mark = host.querySelector<HTMLElement>('.mark')!;
    expect(mark.textContent).toBe(text);
    expect(mark.title).toBe(fields ? 'Andes Logística' : '');
    expect(mark.style.background).toBe(background);
    await act(async () => root.unmount());
  });
});
