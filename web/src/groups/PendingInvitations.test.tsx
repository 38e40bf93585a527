import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { ConversationPendingInvitations, PendingInvitations } from './PendingInvitations';

const invitation = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  email: `${id}@andes.test`,
  invitedByName: 'Ana',
  emailStatus: 'sent',
  emailSentAt: '2026-05-01T15:00:00Z',
  expired: false,
  sendCount: 1,
  canManage: true,
  ...fields,
});

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('pending invitations', () => {
  it('renders nothing without invitations, also when the list fails', async () => {
    vi.spyOn(clientStore, 'listInvitations').mockRejectedValue(new Error('down'));
    shown = await show('/ajustes', <PendingInvitations scope="organizations" id="o1" />);
    await settle();
    expect(shown.host.innerHTML).toBe('');
  });

  it('tells expired, sent and unsent ones apart, and counts repeated sends', async () => {
    vi.spyOn(clientStore, 'listInvitations').mockResolvedValue([
      invitation('a', { expired: true }),
      invitation('b', { sendCount: 3 }),
      invitation('c', { emailStatus: 'failed', canManage: false }),
    ]);
    shown = await show('/ajustes', <PendingInvitations scope="organizations" id="o1" />);
    await settle();
    const row = (id: string) => shown!.$(`[data-invitation="${id}"]`)!;
    expect(shown.$('.eyebrow')!.textContent).toBe('Invitaciones pendientes · 3');
    expect(row('a').querySelector('.error')!.textContent).toBe('Vencida: reenvíala para renovarla');
    expect(row('b').textContent).toMatch(/Correo enviado el .+ · enviada 3 veces/);
    expect(row('c').querySelector('.error')!.textContent).toBe('El correo no salió todavía');
    expect(row('c').querySelectorAll('button')).toHaveLength(0);
  });

  it('names an invitation without e-mail as a link one, without a resend or a failed mail', async () => {
    vi.spyOn(clientStore, 'listInvitations').mockResolvedValue([invitation('l', { email: null, emailStatus: null, emailSentAt: null, sendCount: 0 })]);
    shown = await show('/ajustes', <PendingInvitations scope="organizations" id="o1" />);
    await settle();
    const row = shown.$('[data-invitation="l"]')!;
    expect(row.firstElementChild!.textContent).toBe('Invitación por enlace · invitó Ana');
    expect(row.querySelector('.error')).toBeNull();
    expect([...row.querySelectorAll('button')].map((b) => b.textContent)).toEqual(['Revocar']);
  });

  it('a resend whose e-mail did not go out says so; a confirmed revoke reloads without it', async () => {
    let listed = [invitation('a')];
    const list = vi.spyOn(clientStore, 'listInvitations').mockImplementation(async () => listed);
    vi.spyOn(clientStore, 'resendInvitation').mockResolvedValue({ emailSent: false });
    const revoke = vi.spyOn(clientStore, 'revokeInvitation').mockImplementation(async () => {
      listed = [];
      return { ok: true };
    });
    const confirm = vi.fn(() => true);
    vi.stubGlobal('confirm', confirm);
    shown = await show('/ajustes', <PendingInvitations scope="organizations" id="o1" />);
    await settle();
    const [resend, revokeButton] = shown.$('[data-invitation="a"]')!.querySelectorAll('button');
    await shown.press(resend);
    await settle();
    expect(shown.$('[data-invitation="a"]')!.textContent).toContain('No pudimos enviar el correo a a@andes.test.');
    await shown.press(revokeButton);
    await settle();
    expect(confirm).toHaveBeenCalledWith('¿Revocar la invitación a a@andes.test? El enlace dejará de funcionar.');
    expect(revoke).toHaveBeenCalledWith('organizations', 'o1', 'a');
    expect(list).toHaveBeenCalledTimes(3);
    expect(shown.host.innerHTML).toBe('');
  });
});

describe('invitations into one conversation', () => {
  it('gathers both scopes, newest first, ignores a failing one, and acts on each in its own scope', async () => {
    const list = vi.spyOn(clientStore, 'listInvitations').mockImplementation(async (scope) => {
      if (scope === 'organizations') {
        return [
          invitation('org-new', { createdAt: '2026-05-03T00:00:00Z', conversationIds: ['c1'] }),
          invitation('org-other', { createdAt: '2026-05-04T00:00:00Z', conversationIds: ['c2'] }),
        ];
      }
      return [invitation('ws-old', { createdAt: '2026-05-01T00:00:00Z', conversationIds: ['c1'], emailStatus: 'failed' })];
    });
    const resend = vi.spyOn(clientStore, 'resendInvitation').mockResolvedValue({ emailSent: true });
    shown = await show('/c/c1', <ConversationPendingInvitations conversationId="c1" workspaceId="w1" orgId="o1" />);
    await settle();
    expect(shown.$('summary')!.textContent).toBe('Invitaciones pendientes · 2');
    const rows = shown.host.querySelectorAll('[data-invitation]');
    expect([...rows].map((r) => r.getAttribute('data-invitation'))).toEqual(['org-new', 'ws-old']);
    expect(rows[0]!.textContent).toContain('invitó Ana');
    expect(rows[1]!.querySelector('.error')!.textContent).toBe('El correo no salió todavía');
    await shown.press(rows[1]!.querySelector('button')!);
    await settle();
    expect(resend).toHaveBeenCalledWith('workspaces', 'w1', 'ws-old');
    expect(list).toHaveBeenCalledTimes(4);

    list.mockImplementation(async (scope) => {
      if (scope === 'organizations') throw new Error('down');
      return [];
    });
    shown.unmount();
    shown = await show('/c/c1', <ConversationPendingInvitations conversationId="c1" workspaceId="w1" orgId="o1" />);
    await settle();
    expect(shown.host.innerHTML).toBe('');
  });
});
