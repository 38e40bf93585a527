import { describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { mentionAtCaret, mentionCandidates, mentionQueryAt } from './mentionPicker';

describe('mentionQueryAt', () => {
  it.each([
    ['@', 1, { at: 0, query: '' }],
    ['hola @ca', 8, { at: 5, query: 'ca' }],
    ['(@ca', 4, { at: 1, query: 'ca' }],
    ['x@ca', 4, null],
    ['ana@andes.test', 14, null],
    ['@carla mej', 10, { at: 0, query: 'carla mej' }],
    ['@carla  mej', 11, null],
    ['@car\nla', 8, null],
    [`@${'a'.repeat(31)}`, 32, null],
    ['@ca y luego', 3, { at: 0, query: 'ca' }],
  ])('%j with the caret at %i', (text, caret, expected) => {
    expect(mentionQueryAt(text, caret)).toEqual(expected);
  });
});

const person = (id: string, name: string) => ({ id, name, kind: 'human' as const });
const data = {
  me: { id: 'ana', name: 'Ana Restrepo' },
  people: [person('ana', 'Ana Restrepo'), person('camilo', 'Camilo Díaz'), person('carla', 'Carla Mejía'), person('bruno', 'Bruno Salazar'), person('cata', 'Catalina Ruiz'), person('carmen', 'Carmen Oliva')],
} as unknown as Bootstrap;
const group = { id: 'g', kind: 'group', memberIds: ['ana', 'camilo', 'carla', 'bruno', 'cata'] } as Conversation;
const direct = { id: 'd', kind: 'direct', memberIds: ['ana', 'carla'] } as Conversation;
const wrote = (...authors: string[]) => authors.map((authorId, i) => ({ id: `m${i}`, seq: i + 1, authorId }) as Message);

describe('mentionCandidates', () => {
  it('ranks members by what they wrote here, then by name, and matches any word or the whole name folded', () => {
    const messages = wrote('carla', 'carla', 'cata', 'bruno', 'carla');
    const names = (q: string) => mentionCandidates(data, group, messages, q).people.map((p) => p.id);
    expect(names('ca')).toEqual(['carla', 'cata', 'camilo']);
    expect(names('MEJIA')).toEqual(['carla']);
    expect(names('carla mej')).toEqual(['carla']);
    expect(names('')).toEqual(['carla', 'bruno', 'cata', 'camilo']);
    expect(names('ana')).toEqual([]);
  });

  it('offers "all" outside direct chats for an empty query or a prefix of its words', () => {
    const all = (c: Conversation, q: string) => mentionCandidates(data, c, [], q).all;
    expect([all(group, ''), all(group, 'to'), all(group, 'al'), all(group, 'x'), all(direct, '')]).toEqual([true, true, true, false, false]);
  });

  it('names at most two outsiders, only from two characters on', () => {
    expect(mentionCandidates(data, group, [], 'c').outsiders).toEqual([]);
    expect(mentionCandidates(data, group, [], 'carm').outsiders.map((p) => p.id)).toEqual(['carmen']);
    expect(mentionCandidates(data, direct, [], 'ca').outsiders.map((p) => p.id)).toEqual(['camilo', 'cata']);
  });

  it('stops at eight people', () => {
    const many = { me: data.me, people: Array.from({ length: 20 }, (_, i) => person(`p${i}`, `Carlos ${i}`)) } as unknown as Bootstrap;
    const chat = { id: 'm', kind: 'multi', memberIds: many.people!.map((p) => p.id) } as Conversation;
    expect(mentionCandidates(many, chat, [], 'car').people).toHaveLength(8);
  });
});

describe('mentionAtCaret', () => {
  const tokens = [{ userId: 'carla', label: 'Carla Mejía' }];
  it.each([
    ['hola @Carla Mejía ', 18, { text: 'hola ', caret: 5 }],
    ['hola @Carla Mejía', 17, { text: 'hola ', caret: 5 }],
    ['(@Carla Mejía ) y', 14, { text: '() y', caret: 1 }],
    ['hola @Carla Mejía  ', 19, null],
    ['x@Carla Mejía ', 14, null],
    ['hola @Carla Mej', 15, null],
  ])('%j with the caret at %i', (text, caret, expected) => {
    expect(mentionAtCaret(text, caret, tokens)).toEqual(expected);
  });
});
