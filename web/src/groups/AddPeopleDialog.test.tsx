import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { AddPeopleDialog } from './AddPeopleDialog';

const conv = (id: string, kind: Conversation['kind'], workspaceId: string | null): Conversation => ({ id, kind, name: id, workspaceId, memberIds: ['me'] });

const data: Bootstrap = {
  me: { id: 'me', name: 'Me', primaryOrgId: 'o-mine' },
  organizations: [{ id: 'o-mine', name: 'Mía', myRole: 'admin' }, { id: 'o-far', name: 'Lejos' }],
  workspaces: [
    { id: 'w-home', name: 'Mía', isOrgHome: true, organizationIds: ['o-mine'], owningOrgId: 'o-mine', myRole: 'member', memberIds: ['me', 'ana'] },
    { id: 'w-guest', name: 'Fuera', organizationIds: ['o-far'], owningOrgId: 'o-far', myRole: 'guest', memberIds: ['me', 'far'] },
  ],
  people: [
    { id: 'me', name: 'Me', orgId: 'o-mine' },
    { id: 'ana', name: 'Ana', orgId: 'o-mine' },
    { id: 'far', name: 'Far', orgId: 'o-far' },
  ],
  conversations: [conv('home', 'group', 'w-home'), conv('guest', 'group', 'w-guest'), conv('multi', 'multi', null)],
  waInbox: [],
};

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
  vi.spyOn(clientStore, 'listInvitations').mockResolvedValue([]);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

describe('the add-people dialog', () => {
  it.each([
    ['a guest of the space may only add', 'guest', ['Far'], 'Solo los miembros pueden invitar', []],
    ['the home workspace starts at my organization', 'home', ['Ana'], 'Entra a Mía y a este grupo.', ['De Mía', 'Invitado']],
    ['a multi chat offers anyone and no invitations', 'multi', ['Ana', 'Far'], null, []],
  ])('%s', async (_name, id, people, hint, kinds) => {
    shown = await show(`/c/${id}`, <AddPeopleDialog conversationId={id} onClose={() => undefined} />);
    await settle();
    expect([...shown.host.querySelectorAll('[data-person] b')].map((b) => b.textContent)).toEqual(people);
    const section = shown.$('.add-new');
    if (hint === null) {
      expect(section).toBeNull();
      return;
    }
    expect(section!.textContent).toContain(hint);
    expect([...section!.querySelectorAll('[role="radio"]')].map((r) => r.textContent)).toEqual(kinds);
    if (kinds.length) expect(section!.querySelector('[aria-checked="true"]')!.textContent).toBe(kinds[0]);
  });

  it('hints when nobody matches a name, and offers no invitation row for a typed name', async () => {
    shown = await show('/c/home', <AddPeopleDialog conversationId="home" onClose={() => undefined} />);
    await settle();
    await shown.type('.modal input', 'zzz');
    await settle();
    expect(shown.host.textContent).toContain('Nadie con ese nombre. Escribe su correo para invitarlo.');
    expect(shown.$('[data-invite-email]')).toBeNull();
  });
});
