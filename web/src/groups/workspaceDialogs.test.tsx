import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { endOfLocalDay } from './inviteParts';
import { InvitePeopleDialog } from './workspaceDialogs';
import { localDateKey } from '../core/calendarKeys';

const data: Bootstrap = {
  me: { id: 'me', name: 'Me', primaryOrgId: 'o1' },
  organizations: [{ id: 'o1', name: 'Mía', myRole: 'admin' }],
  workspaces: [{ id: 'w1', name: 'Obra', organizationIds: ['o1'], owningOrgId: 'o1', myRole: 'member', memberIds: ['me'] }],
  people: [{ id: 'me', name: 'Me', orgId: 'o1' }],
  conversations: [
    { id: 'g1', kind: 'group', name: 'General', workspaceId: 'w1' },
    { id: 'g2', kind: 'group', name: 'Junta', workspaceId: 'w1', level: 'directivo' },
  ],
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

describe('the guest end date', () => {
  it('is read on the local calendar and ends at its last local second', () => {
    expect(localDateKey(new Date(2026, 11, 16, 23, 30))).toBe('2026-12-16');
    expect(localDateKey(new Date(2026, 0, 2, 0, 5))).toBe('2026-01-02');
    expect(endOfLocalDay('2026-12-16')).toBe(new Date(2026, 11, 16, 23, 59, 59).toISOString());
  });
});

describe('inviting one person into a space', () => {
  it('preselects General, and keeps a guest from going out without a group, an end date or a good address', async () => {
    const create = vi.spyOn(clientStore, 'createInvitation').mockResolvedValue({ emailSent: true, token: 't/1', url: 'u', code: 'ABCD-EFGH', expiresAt: '2027-01-01T00:00:00Z' });
    shown = await show('/w/w1', <InvitePeopleDialog workspaceId="w1" onClose={() => undefined} />);
    await settle();
    const box = (id: string) => shown!.$(`[data-group="${id}"] input`) as HTMLInputElement;
    expect([box('g1').checked, box('g2').checked]).toEqual([true, false]);
    expect(shown.$('[data-group="g2"] .tag')!.textContent).toBe('Directivo');
    const send = () => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent === 'Enviar invitación') as HTMLButtonElement;
    await shown.press([...shown.host.querySelectorAll('[role="radio"]')].find((b) => b.textContent === 'Tercero'));
    await shown.type('input[type="email"]', 'eva@x.c');
    expect(shown.host.textContent).toContain('Revisa estos correos: eva@x.c');
    await shown.type('input[type="email"]', 'eva@x.co');
    expect(send().disabled).toBe(true);
    const date = shown.$('input[type="date"]') as HTMLInputElement;
    expect(date.min).toBe(localDateKey());
    await shown.type('input[type="date"]', localDateKey());
    expect(send().disabled).toBe(false);
    await shown.press(box('g1'));
    expect(send().disabled).toBe(true);
    await shown.press(box('g2'));
    await shown.press(send());
    await settle();
    expect(create).toHaveBeenCalledWith('w1', { email: 'eva@x.co', role: 'guest', conversationIds: ['g2'], history: 'now', accessUntil: endOfLocalDay(localDateKey()), lang: 'es' });
    expect((shown.$('[data-invite-link]') as HTMLInputElement).value).toBe(`${location.origin}/invite/t%2F1`);
  });
});
