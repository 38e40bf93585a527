import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, SharedMail } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { SharedMailCard } from './SharedMailCard';

const data: Bootstrap = {
  me: { id: 'ana', name: 'Ana Restrepo' },
  people: [{ id: 'ana', name: 'Ana Restrepo' }, { id: 'bruno', name: 'Bruno Salazar' }],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['ana', 'bruno'], canPost: true } as Bootstrap['conversations'][number]],
  waInbox: [],
};
const mail = (fields: Partial<SharedMail> = {}): SharedMail => ({
  id: 'e1',
  provider: 'google',
  conversationId: 'c1',
  sharedBy: 'ana',
  subject: 'Cotización',
  snippet: 'Necesitamos cotización',
  status: 'waiting',
  ...fields,
});

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data, mails: {} });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null, mails: {} });
  vi.restoreAllMocks();
});

const card = async (emailId = 'e1') => {
  shown = await show('/', <SharedMailCard emailId={emailId} onIssue={() => {}} />);
  await settle();
  return shown;
};

describe('shared mail card', () => {
  it('says the mail is unavailable when its batch leaves it out, and asks no more', async () => {
    const load = vi.spyOn(clientStore, 'loadSharedMail').mockRejectedValue(new Error('Correo no disponible'));
    const { host } = await card('gone');
    expect(host.textContent).toBe('Este correo ya no está disponible.');
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('shows four file chips and "+2" for six files', async () => {
    const files = Array.from({ length: 6 }, (_, i) => ({ id: `a${i}`, name: `f${i}.pdf`, size: 2048 }));
    clientStore.putMail(mail({ attachments: files }));
    const { host } = await card();
    expect([...host.querySelectorAll('.mail-chip')].map((c) => c.textContent)).toEqual(['📎 f0.pdf · 2 KB', '📎 f1.pdf · 2 KB', '📎 f2.pdf · 2 KB', '📎 f3.pdf · 2 KB']);
    expect(host.querySelector('.mail-chip-more')?.textContent).toBe('+2');
  });

  it.each([
    ['the sharer of a waiting mail', {}, true],
    ['someone else', { sharedBy: 'bruno' }, false],
    ['the sharer of a replied mail', { status: 'replied', repliedBy: 'ana' }, false],
    ['the sharer of a WhatsApp item', { provider: 'whatsapp' as const, wa: { chatName: 'Bodega', items: [] } }, false],
  ])('offers the reply button to %s: %s', async (_who, fields, offered) => {
    clientStore.putMail(mail(fields));
    const { host } = await card();
    expect(host.querySelector('.mail-reply-btn') !== null).toBe(offered);
  });
});
