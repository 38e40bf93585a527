import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { searchCandidates, sideChatCandidates, sideSuggestions } from './sideCandidates';
import { shortExcerpt, threadName, threadsOf, threadTitle } from './threads';

beforeEach(() => setLanguage('es'));

describe('a thread name made from its message', () => {
  const surrogate = `${'a'.repeat(38)} 😀b`;
  it.each([
    ['a 45-character message drops the word cut at the 40th unit', 'Revisemos la entrega del contenedor 40 hoy sí', 'Revisemos la entrega del contenedor 40…'],
    ['the last space of the first 40 units goes, even when its word ends at the 40th', 'Revisemos juntos la entrega del contened mañana', 'Revisemos juntos la entrega del…'],
    ['40 units or fewer stay whole', 'Cargue terminado en el muelle 3.', 'Cargue terminado en el muelle 3.'],
    ['runs of white space are one space', '  Cargue \n\n terminado\ten   el muelle  ', 'Cargue terminado en el muelle'],
    ['a first 40 units without a space are kept', 'x'.repeat(45), `${'x'.repeat(40)}…`],
    ['an emoji at the cut is not split', surrogate, `${'a'.repeat(38)}…`],
  ])('%s', (_case, body, excerpt) => {
    expect(shortExcerpt(body)).toBe(excerpt);
  });

  it('puts the kind before the excerpt', () => {
    expect(threadName('internal', 'Cargue terminado')).toBe('Interno · Cargue terminado');
  });
});

const person = (id: string, name: string, orgId: string, extra = {}) => ({ id, name, orgId, ...extra });
const conv = (id: string, fields: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', ...fields });

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o-andes' },
  organizations: [{ id: 'o-andes', name: 'Andes', myRole: 'member' }, { id: 'o-caribe', name: 'Caribe Textiles' }],
  people: [
    person('me', 'Ana Restrepo', 'o-andes'),
    person('bruno', 'Bruno Salazar', 'o-andes'),
    person('eva', 'Eva Gómez', 'o-andes', { title: 'Compras' }),
    person('carla', 'Carla Mejía', 'o-caribe'),
    person('diego', 'Diego Ortiz', 'o-caribe'),
    person('zoe', 'Zoe Díaz', 'o-andes'),
  ],
  conversations: [
    conv('ops', { memberIds: ['me', 'bruno', 'carla'] }),
    conv('dm-zoe', { kind: 'direct', memberIds: ['me', 'zoe'], lastMessageAt: '2026-09-29T10:00:00Z' }),
  ],
  waInbox: [],
};
const ops = data.conversations[0];
const message = (body: string, authorId = 'bruno') => ({ id: 'm1', conversationId: 'ops', seq: 1, authorId, body, createdAt: '' }) as Message;
const names = (list: { person: { name: string } }[]) => list.map((c) => c.person.name);

describe('who a side chat may ask', () => {
  it('orders the chat, then colleagues, then outsiders, and marks outsiders and blocked people', () => {
    const list = sideChatCandidates(data, ops, new Set(['eva']));
    expect(list.map((c) => [c.person.name, c.group, c.reason])).toEqual([
      ['Bruno Salazar', 'chat', null],
      ['Carla Mejía', 'chat', null],
      ['Eva Gómez', 'colleague', 'side.why.blocked'],
      ['Zoe Díaz', 'colleague', null],
      ['Diego Ortiz', 'outsider', 'side.why.outsider'],
    ]);
  });

  it.each([
    ['no search leaves outsiders out', '', ['Bruno Salazar', 'Carla Mejía', 'Eva Gómez', 'Zoe Díaz']],
    ['a search finds outsiders too, by name', ' DIEGO ', ['Diego Ortiz']],
    ['by organization', 'caribe', ['Carla Mejía', 'Diego Ortiz']],
    ['by title', 'compr', ['Eva Gómez']],
  ])('%s', (_case, query, expected) => {
    expect(names(searchCandidates(data, sideChatCandidates(data, ops, new Set()), query))).toEqual(expected);
  });

  it('suggests the author, people the message names and those of recent direct chats, never the blocked', () => {
    const list = sideChatCandidates(data, ops, new Set(['carla']));
    expect(names(sideSuggestions(data, list, message('¿Carla y Eva lo saben?')))).toEqual(['Bruno Salazar', 'Eva Gómez', 'Zoe Díaz']);
  });

  it('suggests at most six people', () => {
    const crowd = Array.from({ length: 8 }, (_, i) => person(`p${i}`, `Nombre${i} Apellido`, 'o-andes'));
    const many = { ...data, people: [...(data.people ?? []), ...crowd] };
    const body = crowd.map((p) => p.name).join(', ');
    expect(sideSuggestions(many, sideChatCandidates(many, ops, new Set()), message(body, 'me'))).toHaveLength(6);
  });
});

describe('branches of a conversation', () => {
  it('lists open ones first, then the newest, and titles them without their kind word', () => {
    const d: Bootstrap = {
      ...data,
      conversations: [
        conv('old', { parentId: 'ops', parentMessageId: 'm1', name: 'Hilo · Viejo', lastMessageAt: '2026-09-01T00:00:00Z' }),
        conv('done', { parentId: 'ops', parentMessageId: 'm1', name: 'Decisión· Cerrado', returnedAt: '2026-09-30T00:00:00Z', lastMessageAt: '2026-09-30T00:00:00Z' }),
        conv('new', { parentId: 'ops', parentMessageId: 'm2', name: 'THREAD · Nuevo', lastMessageAt: '2026-09-20T00:00:00Z' }),
      ],
    };
    expect(threadsOf(d, 'ops').map((c) => threadTitle(d, c))).toEqual(['Nuevo', 'Viejo', 'Cerrado']);
    expect(threadsOf(d, 'ops', 'm1').map((c) => c.id)).toEqual(['old', 'done']);
  });
});
