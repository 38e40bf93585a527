import { describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { peopleGroups } from './directory';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana' },
  organizations: [{ id: 'o1', name: 'Andes Logística' }, { id: 'o2', name: 'Caribe Textiles' }],
  people: [
    { id: 'me', name: 'Ana', orgId: 'o1' },
    { id: 'bot', name: 'Qx', orgId: 'o2', kind: 'agent' },
    { id: 'carla', name: 'Carla', orgId: 'o2', title: 'Gerente' },
    { id: 'guest', name: 'Gema', orgId: null, phone: '+57 300' },
  ],
  conversations: [],
  waInbox: [],
};

const shape = (query: string) => peopleGroups(data, query).map((g) => [g.key, g.people.map((p) => p.id)]);

describe('people groups', () => {
  it('put agents under agents whatever their organization, and people without one under guests', () => {
    expect(shape('')).toEqual([
      ['o1', ['me']],
      ['agents', ['bot']],
      ['o2', ['carla']],
      ['guest', ['guest']],
    ]);
  });

  it.each([
    ['caribe', [['agents', ['bot']], ['o2', ['carla']]]],
    ['GERENTE', [['o2', ['carla']]]],
    ['300', [['guest', ['guest']]]],
    ['nadie', []],
  ])('a search for "%s"', (query, expected) => expect(shape(query)).toEqual(expected));
});
