import { describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { chatNameAccepted, composeKeyAction, composeLists, composeRows, createLabel, createPlan, firstPeople, involvedOrganizations, personDetailLine } from './composeLists';
import { spaceCandidates, spaceChoices, spaceGroupRequest } from './spaceGroup';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Ríos', primaryOrgId: 'o-mine' },
  organizations: [
    { id: 'o-mine', name: 'Andes', myRole: 'owner' },
    { id: 'o-other', name: 'Caribe' },
  ],
  workspaces: [
    { id: 'w-home', name: 'Andes', isOrgHome: true, organizationIds: ['o-mine'], owningOrgId: 'o-mine', myRole: 'owner', memberIds: ['me', 'bruno'] },
    { id: 'w-rel', name: 'Puerto', organizationIds: ['o-mine', 'o-other'], owningOrgId: 'o-mine', myRole: 'owner', memberIds: ['me', 'bruno', 'carla', 'bot'] },
    { id: 'w-out', name: 'Fuera', organizationIds: ['o-other'], owningOrgId: 'o-other', myRole: 'guest', memberIds: ['me', 'carla'] },
  ],
  people: [
    { id: 'me', name: 'Ana Ríos', orgId: 'o-mine' },
    { id: 'bruno', name: 'Bruno Sala', orgId: 'o-mine', title: 'Flota' },
    { id: 'carla', name: 'Carla Mejía', orgId: 'o-other', title: 'Ventas', area: 'Comercial' },
    { id: 'gus', name: 'Gus Brun', orgId: null, guest: true },
    { id: 'bot', name: 'Brunobot', kind: 'agent', orgId: 'o-mine' },
  ],
  conversations: [
    { id: 'd-bruno', kind: 'direct', memberIds: ['me', 'bruno'], lastMessageAt: '2026-01-02T00:00:00Z' },
    { id: 'g-ops', kind: 'group', name: 'Brújula', workspaceId: 'w-home', memberIds: ['me', 'bruno'] },
  ],
  waInbox: [],
};

const ids = (rows: ReturnType<typeof composeRows>) => rows.map((r) => (r.kind === 'person' ? r.p.id : r.c.id));

describe('the new chat lists', () => {
  it('lists a person with a found direct chat once, as the chat, and walks chats, groups, then people', () => {
    const lists = composeLists(data, 'bru', []);
    expect(ids(composeRows(lists))).toEqual(['d-bruno', 'g-ops', 'gus']);
  });

  it('searches only people once someone is selected, and shows everyone without a query', () => {
    expect(ids(composeRows(composeLists(data, 'bru', ['carla'])))).toEqual(['bruno', 'gus']);
    const all = composeLists(data, '', []);
    expect(all.people.map((g) => g.orgId)).toEqual(['o-mine', 'o-other', null]);
    expect(all.recents.map((p) => p.id)).toEqual(['bruno']);
  });
});

describe('the people drawn', () => {
  const groups = composeLists(data, '', []).people; // 2 of mine, 1 of the other company, 1 guest
  it.each([
    [1, [['o-mine', 1]], true],
    [2, [['o-mine', 2]], true],
    [3, [['o-mine', 2], ['o-other', 1]], true],
    [4, [['o-mine', 2], ['o-other', 1], [null, 1]], false],
    [9, [['o-mine', 2], ['o-other', 1], [null, 1]], false],
  ] as const)('the first %i', (count, shape, cut) => {
    const drawn = firstPeople(groups, count);
    expect(drawn.groups.map((g) => [g.orgId, g.people.length])).toEqual(shape);
    expect(drawn.cut).toBe(cut);
  });
});

describe('the new chat keys', () => {
  const key = (k: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean }> = {}) => ({ key: k, ctrlKey: false, metaKey: false, ...mods });
  it.each([
    ['Backspace in an empty input with a selection', key('Backspace'), '', 1, 'removeLast'],
    ['Backspace over text', key('Backspace'), 'a', 1, null],
    ['Backspace with nobody selected', key('Backspace'), '', 0, null],
    ['Enter with a selection and no text', key('Enter'), '  ', 2, 'create'],
    ['Enter with a selection over text', key('Enter'), 'car', 2, 'activate'],
    ['Ctrl+Enter with a selection over text', key('Enter', { ctrlKey: true }), 'car', 2, 'create'],
    ['Cmd+Enter with a selection over text', key('Enter', { metaKey: true }), 'car', 1, 'create'],
    ['Ctrl+Enter with nobody selected', key('Enter', { ctrlKey: true }), 'car', 0, 'activate'],
    ['ArrowDown', key('ArrowDown'), '', 0, 'down'],
    ['ArrowUp', key('ArrowUp'), '', 0, 'up'],
  ] as const)('%s', (_name, event, query, count, action) => {
    expect(composeKeyAction(event, query, count)).toBe(action);
  });
});

describe('creating from the selection', () => {
  it.each([
    ['only me is my notes chat', ['me'], '', { kind: 'direct', personId: 'me' }],
    ['me and one other is their direct chat', ['me', 'carla'], 'x', { kind: 'direct', personId: 'carla' }],
    ['two others without a name', ['bruno', 'carla'], '   ', { kind: 'chat', userIds: ['bruno', 'carla'] }],
    ['two others and me, named', ['bruno', 'me', 'carla'], ' Puerto ', { kind: 'chat', userIds: ['bruno', 'carla'], name: 'Puerto' }],
  ] as const)('%s', (_name, selected, name, plan) => {
    expect(createPlan('me', selected, name)).toEqual(plan);
  });

  it.each([
    ['', true],
    ['a', false],
    [' a ', false],
    ['ab', true],
    ['x'.repeat(120), true],
    ['x'.repeat(121), false],
  ])('a chat name %j is accepted: %s', (name, ok) => {
    expect(chatNameAccepted(name)).toBe(ok);
  });

  it('labels the button by who is selected and marks the organizations involved', () => {
    expect(createLabel(data, ['me'])).toBe('Open chat with You');
    expect(createLabel(data, ['carla'])).toBe('Open chat with Carla');
    expect(createLabel(data, ['bruno', 'carla'])).toBe('Create chat of 3');
    expect(involvedOrganizations(data, ['bruno', 'carla', 'gus']).map((o) => o.id)).toEqual(['o-mine', 'o-other']);
    expect(involvedOrganizations(data, ['bruno', 'me']).map((o) => o.id)).toEqual(['o-mine']);
  });

  it.each([
    ['me', 'notes to self'],
    ['carla', 'Ventas · Comercial'],
    ['gus', 'Guest'],
  ])('second line of %s', (id, line) => {
    expect(personDetailLine(data, data.people!.find((p) => p.id === id)!)).toBe(line);
  });
});

describe('a group inside a space', () => {
  const rel = data.workspaces![1]!;
  it('offers spaces where I am not a guest, dropping organizations left empty', () => {
    expect(spaceChoices(data).map((c) => [c.org?.id, c.workspaces.map((w) => w.id)])).toEqual([
      ['o-mine', ['w-home']],
      ['o-other', ['w-rel']],
    ]);
  });

  it('offers the humans of the space, only my organization when internal, and matches role and organization', () => {
    expect(spaceCandidates(data, rel, false).map((p) => p.id)).toEqual(['bruno', 'carla']);
    expect(spaceCandidates(data, rel, true).map((p) => p.id)).toEqual(['bruno']);
    expect(spaceCandidates(data, rel, false, 'CARIBE').map((p) => p.id)).toEqual(['carla']);
  });

  it.each([
    ['an internal group has no level and keeps only my colleagues', true, true, { kind: 'internal', level: null, memberIds: ['bruno'] }],
    ['a directive group', false, true, { kind: 'group', level: 'directivo', memberIds: ['carla', 'bruno'] }],
    ['an operative group', false, false, { kind: 'group', level: 'operativo', memberIds: ['carla', 'bruno'] }],
  ] as const)('%s', (_name, internal, directive, expected) => {
    const request = spaceGroupRequest(data, rel, { name: ' Cargue ', internal, directive, chosen: ['carla', 'bruno', 'gus'] });
    expect(request).toEqual({ name: 'Cargue', ...expected });
  });
});
