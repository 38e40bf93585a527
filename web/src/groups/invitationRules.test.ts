import { describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { addCandidates, filterPeople, invitableKinds, inviteRequest, isInviteEmail, parseEmailList, shareLinkCache } from './invitationRules';

const data: Bootstrap = {
  me: { id: 'me', name: 'Me', primaryOrgId: 'o-mine' },
  organizations: [
    { id: 'o-mine', name: 'Mía', myRole: 'admin' },
    { id: 'o-acme1', name: 'Acmé' },
    { id: 'o-acme2', name: 'acme ' },
  ],
  workspaces: [
    { id: 'w-home', name: 'Mía', isOrgHome: true, organizationIds: ['o-mine'], owningOrgId: 'o-mine', myRole: 'member', memberIds: ['me', 'ana'] },
    { id: 'w-rel', name: 'Acmé', organizationIds: ['o-mine', 'o-acme1', 'o-acme2'], owningOrgId: 'o-mine', myRole: 'member', memberIds: ['me', 'bo'] },
    { id: 'w-pend', name: 'Nueva', organizationIds: ['o-mine'], owningOrgId: 'o-mine', counterpartName: 'Nueva SA', myRole: 'member' },
    { id: 'w-guest', name: 'Fuera', organizationIds: ['o-acme1'], owningOrgId: 'o-acme1', myRole: 'guest' },
  ],
  people: [
    { id: 'me', name: 'Me', orgId: 'o-mine' },
    { id: 'ana', name: 'Ana Pérez', orgId: 'o-mine', title: 'Legal', email: 'ana@mia.co' },
    { id: 'bo', name: 'Bo', orgId: 'o-acme1' },
    { id: 'cy', name: 'Cy', orgId: 'o-mine', guest: true },
    { id: 'bot', name: 'Bot', kind: 'agent', orgId: 'o-mine' },
    { id: 'dee', name: 'Dee', orgId: 'o-acme2' },
  ],
  conversations: [],
  waInbox: [],
};

const conv = (kind: Conversation['kind'], workspaceId: string | null, extra: Partial<Conversation> = {}): Conversation => ({ id: 'c1', kind, workspaceId, memberIds: ['me'], ...extra });

describe('invitable kinds', () => {
  it.each([
    ['group in the home workspace starts at mine', conv('group', 'w-home'), ['mine', 'guest'], 'mine'],
    ['companies differing in accents and case come once', conv('group', 'w-rel'), ['mine', 'org:o-acme1', 'guest'], 'org:o-acme1'],
    ['a company not joined yet is pending', conv('group', 'w-pend'), ['mine', 'pending', 'guest'], 'pending'],
    ['an internal conversation offers no guests', conv('internal', 'w-rel'), ['mine'], 'mine'],
    ['a guest role offers nothing', conv('group', 'w-guest'), [], null],
    ['a multi chat offers nothing', conv('multi', null), [], null],
  ])('%s', (_name, c, keys, initial) => {
    const got = invitableKinds(data, c);
    expect(got.kinds.map((k) => k.key)).toEqual(keys);
    expect(got.initial).toBe(initial);
    expect(got.canInvite).toBe(keys.length > 0);
  });

  it('gives the workspace of a guest role though nothing can be invited', () => {
    expect(invitableKinds(data, conv('group', 'w-guest')).workspaceId).toBe('w-guest');
  });
});

describe('invitation requests', () => {
  it('sends colleagues through the organization and everybody else through the workspace', () => {
    const [mine, other, guest] = [{ key: 'mine', kind: 'mine', orgId: 'o-mine' }, { key: 'org:x', kind: 'other', orgId: 'x' }, { key: 'guest', kind: 'guest' }] as const;
    expect(inviteRequest(mine, 'w', 'c', 'now', 'es', { email: ' Ana@X.co ' })).toEqual({
      scope: 'organizations',
      id: 'o-mine',
      body: { conversationIds: ['c'], workspaceId: 'w', history: 'now', lang: 'es', email: 'ana@x.co' },
    });
    expect(inviteRequest(other, 'w', 'c', 'all', 'en', { link: true })).toEqual({
      scope: 'workspaces',
      id: 'w',
      body: { role: 'member', conversationIds: ['c'], history: 'all', lang: 'en', multiUse: true, expiresInDays: 14 },
    });
    expect(inviteRequest(guest, 'w', 'c', 'now', 'es', { link: true }).body.role).toBe('guest');
  });
});

describe('share link cache', () => {
  it.each([
    ['two hours ahead is reused', 2 * 3_600_000, true],
    ['59 minutes ahead is asked again', 59 * 60_000, false],
  ])('%s', (_name, ahead, kept) => {
    const key = shareLinkCache.key({ key: 'org:x', kind: 'other' }, `c-${ahead}`, 'now');
    expect(key).toBe(`member:c-${ahead}:now`);
    const now = Date.parse('2026-12-16T10:00:00Z');
    shareLinkCache.set(key, { url: 'u', code: null, expiresAt: new Date(now + ahead).toISOString() });
    expect(shareLinkCache.get(key, now) !== null).toBe(kept);
    // A stale entry is gone for good, not merely hidden.
    if (!kept) expect(shareLinkCache.get(key, 0)).toBeNull();
  });
});

describe('addresses', () => {
  it('splits on spaces, commas and semicolons, lower-cases and keeps the first of duplicates', () => {
    expect(parseEmailList(' ana@x.co, bob;; ANA@x.co\n  cy@y.org ')).toEqual(['ana@x.co', 'bob', 'cy@y.org']);
  });

  it.each([
    ['ana@x.co', true],
    ['ana@x.c', false],
    ['bob', false],
    ['@x.co', false],
    ['a@b@x.co', false],
    ['a b@x.co', false],
    ['ana@.co', false],
  ])('%s is an address to invite: %s', (text, ok) => {
    expect(isInviteEmail(text)).toBe(ok);
  });
});

describe('people to add', () => {
  it.each([
    ['a multi chat offers anybody but agents and members', conv('multi', null), ['ana', 'bo', 'cy', 'dee']],
    ['a group offers workspace members and my non-guest colleagues', conv('group', 'w-rel'), ['ana', 'bo']],
    ['an internal conversation only its organization', conv('internal', 'w-rel', { internalOrgId: 'o-mine' }), ['ana']],
    ['without a workspace nobody', conv('group', null), []],
  ])('%s', (_name, c, ids) => {
    expect(addCandidates(data, c).map((p) => p.id)).toEqual(ids);
  });

  it('finds people by folded name, title, organization and full address', () => {
    const people = data.people ?? [];
    const orgName = (id: string | null | undefined) => data.organizations?.find((o) => o.id === id)?.name ?? '';
    expect(filterPeople(people, ' PEREZ ', orgName).map((p) => p.id)).toEqual(['ana']);
    expect(filterPeople(people, 'acme', orgName).map((p) => p.id)).toEqual(['bo', 'dee']);
    expect(filterPeople(people, 'ana@mia.co', orgName).map((p) => p.id)).toEqual(['ana']);
    expect(filterPeople(people, '', orgName)).toHaveLength(people.length);
  });
});
