import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap, SharedMail } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { closeContextMenu, currentContextMenu } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import { MailReplyBox, PaneLiveReply } from './LiveReply';
import { MailNudge } from './MailNudge';
import { MailReplyForm } from './MailReplyForm';
import { MailToTaskDialog } from './MailToTaskDialog';

const data = {
  me: { id: 'u1', name: 'Ana Restrepo' },
  people: [
    { id: 'u1', name: 'Ana Restrepo' },
    { id: 'u2', name: 'Bruno Salazar' },
  ],
  organizations: [],
  workspaces: [],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', canPost: true, memberIds: ['u1', 'u2'] }],
  waInbox: [],
  features: { mail: true },
} as unknown as Bootstrap;

const email: SharedMail = {
  id: 'sm1',
  provider: 'google',
  conversationId: 'c1',
  direction: 'in',
  from: { name: 'Bruno Salazar', email: 'bruno@andes.test' },
  to: [{ name: 'Ana Restrepo', email: 'ana@andes.test' }, { email: 'luis@cliente.co' }],
  cc: [],
  subject: 'Re: RE: Fw: Precio',
  accountEmail: 'ana@andes.test',
  commentCount: 3,
};

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data, conversations: {} });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  closeContextMenu();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

const text = () => shown!.host.textContent ?? '';
const button = (label: string) => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent === label || b.getAttribute('aria-label') === label)!;
async function press(label: string) {
  await shown!.press(button(label));
  await settle();
}

describe('the reply of a shared mail', () => {
  const open = async () => {
    shown = await show('/c/c1', <MailReplyForm email={email} onSent={onSent} />);
    await settle();
  };
  let onSent: ReturnType<typeof vi.fn<() => void>>;
  beforeEach(() => {
    onSent = vi.fn<() => void>();
  });

  it('keeps its text in this browser across openings, and drops it once sent', async () => {
    const reply = vi.spyOn(clientStore, 'replyMail').mockResolvedValue(email);
    await open();
    expect(text()).toContain('Para: Bruno Salazar · Desde: ana@andes.test');
    expect(shown!.$<HTMLInputElement>('.mail-reply-cc input')!.value).toBe('luis@cliente.co');
    await shown!.type('textarea', 'Lo revisamos hoy');
    expect(localStorage.getItem('tolmur:mail-draft:sm1')).toBe('Lo revisamos hoy');
    shown!.unmount();
    await open();
    expect(shown!.$<HTMLTextAreaElement>('textarea')!.value).toBe('Lo revisamos hoy');
    await press('Enviar');
    expect(reply).toHaveBeenCalledWith('sm1', { body: 'Lo revisamos hoy', cc: ['luis@cliente.co'], attachmentIds: [], notifyChat: true });
    expect(localStorage.getItem('tolmur:mail-draft:sm1')).toBeNull();
    expect(onSent).toHaveBeenCalled();
  });

  it('an invalid copy list says so and blocks sending; a failure keeps the text and the draft', async () => {
    const reply = vi.spyOn(clientStore, 'replyMail').mockRejectedValue(new ApiError(502, 'http_502', ''));
    await open();
    await shown!.type('textarea', 'Hola');
    await shown!.type('.mail-reply-cc input', 'a@x.co a@b');
    expect(shown!.$('[role=alert]')!.textContent).toBe('Revisa los correos en CC.');
    expect(button('Enviar').disabled).toBe(true);
    await shown!.type('.mail-reply-cc input', 'a@x.co; b@y.co c@z.co');
    await press('Enviar');
    expect(reply.mock.calls[0]![1].cc).toEqual(['a@x.co', 'b@y.co', 'c@z.co']);
    expect(shown!.$<HTMLTextAreaElement>('textarea')!.value).toBe('Hola');
    expect(localStorage.getItem('tolmur:mail-draft:sm1')).toBe('Hola');
    expect(onSent).not.toHaveBeenCalled();
  });

  it('asks qx for a draft in the language shown', async () => {
    const draft = vi.spyOn(clientStore, 'draftMailReply').mockResolvedValue('Hi Bruno');
    setLanguage('en');
    await open();
    expect(text()).toContain('Uses what was said in the thread (3 comments).');
    await press('✨ Draft with qx');
    expect(draft).toHaveBeenCalledWith('sm1', 'en');
    expect(shown!.$<HTMLTextAreaElement>('textarea')!.value).toBe('Hi Bruno');
  });

  it('offers four times to schedule, not the 20-minute one, and sends at the one picked', async () => {
    const reply = vi.spyOn(clientStore, 'replyMail').mockResolvedValue(email);
    await open();
    await shown!.type('textarea', 'Mañana lo vemos');
    await press('Programar el envío');
    const items = currentContextMenu()!.items;
    expect(items.filter((i) => i.icon === '🕒').map((i) => i.label)).toEqual(['En 1 hora', 'En 3 horas', 'Mañana', 'El lunes']);
    await act(async () => items[0]!.onSelect!());
    await settle();
    const sendAt = Date.parse(reply.mock.calls[0]![1].sendAt!);
    expect(Math.abs(sendAt - (Date.now() + 3_600_000))).toBeLessThan(5_000);
  });

  it("offers the chat's files and carries at most ten", async () => {
    const messages = Array.from({ length: 15 }, (_, i) => ({ id: `m${i}`, seq: i + 1, authorId: 'u2', attachments: [{ id: `f${i}`, name: `f${i}.pdf`, sizeBytes: 2048 }] }));
    clientStore.set({ conversations: { c1: { messages } } } as never);
    const reply = vi.spyOn(clientStore, 'replyMail').mockResolvedValue(email);
    await open();
    const boxes = [...shown!.host.querySelectorAll<HTMLInputElement>('.mail-reply-file input')];
    expect(boxes).toHaveLength(12);
    expect(shown!.$('.mail-reply-file')!.textContent).toBe('f14.pdf · 2 KB · Bruno');
    for (const box of boxes.slice(0, 11)) await shown!.press(box);
    expect(shown!.$('summary')!.textContent).toBe('📎 10 archivos del chat');
    await shown!.type('textarea', 'Van los archivos');
    await press('Enviar');
    expect(reply.mock.calls[0]![1].attachmentIds).toHaveLength(10);
  });
});

describe('the live reply boxes', () => {
  const received = { box: 'inbox', from: { name: 'Luis', email: 'luis@cliente.co' }, to: [] };
  it('the preview box answers the sender, keeps the text when cancelled, and needs a recipient to open', async () => {
    const reply = vi.spyOn(clientStore, 'replyLiveMail').mockResolvedValue({});
    const onSent = vi.fn();
    shown = await show('/correo', <MailReplyBox provider="google" id="gm1" m={received} onSent={onSent} />);
    await press('Responder');
    expect(text()).toContain('Para: Luis');
    await shown!.type('textarea', 'Recibido');
    await press('Cancelar');
    await press('Responder');
    expect(shown!.$<HTMLTextAreaElement>('textarea')!.value).toBe('Recibido');
    await press('Enviar');
    expect(reply).toHaveBeenCalledWith('google', 'gm1', { body: 'Recibido' });
    expect(onSent).toHaveBeenCalled();
    shown!.unmount();
    shown = await show('/correo', <MailReplyBox provider="google" id="gm2" m={{ box: 'sent', to: [] }} />);
    expect(button('Responder').disabled).toBe(true);
  });

  it('the pane box sends with Ctrl+Enter and empties the text when cancelled', async () => {
    const reply = vi.spyOn(clientStore, 'replyLiveMail').mockResolvedValue({});
    shown = await show('/correo', <PaneLiveReply provider="microsoft" id="om1" m={{ box: 'sent', to: [] }} />);
    await press('Responder');
    expect(text()).not.toContain('Para:');
    await shown!.type('textarea', 'Borrador');
    await press('Cancelar');
    await press('Responder');
    expect(shown!.$<HTMLTextAreaElement>('textarea')!.value).toBe('');
    await shown!.type('textarea', 'Listo');
    await act(async () => {
      shown!.$('textarea')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', ctrlKey: true, bubbles: true }));
    });
    await settle();
    expect(reply).toHaveBeenCalledWith('microsoft', 'om1', { body: 'Listo' });
  });
});

describe('a mail made a task', () => {
  it('starts with the sender and the bare subject, owned by me, and sends what was chosen', async () => {
    const task = vi.spyOn(clientStore, 'mailTask').mockResolvedValue({ email });
    const onClose = vi.fn();
    shown = await show('/c/c1', <MailToTaskDialog email={email} onClose={onClose} />);
    expect(shown!.$<HTMLInputElement>('input')!.value).toBe('Responder a Bruno: Precio');
    expect([...shown!.host.querySelectorAll('option')].map((o) => o.textContent)).toEqual(['Sin responsable', 'Ana Restrepo', 'Bruno Salazar']);
    expect(shown!.$<HTMLSelectElement>('select')!.value).toBe('u1');
    await shown!.type('input', ' x ');
    expect(button('Crear tarea').disabled).toBe(true);
    await shown!.type('input', 'Cotizar a Bruno');
    await shown!.submit();
    await settle();
    expect(task).toHaveBeenCalledWith('sm1', { title: 'Cotizar a Bruno', ownerId: 'u1', dueDate: null, closeOnReply: true });
    expect(onClose).toHaveBeenCalled();
  });
});

describe('the mail nudge', () => {
  it.each([
    ['no mailbox connected', [{ status: 'none', available: true }], true],
    ['one connected', [{ status: 'active', available: true }, { status: 'none', available: true }], false],
    ['none available', [{ status: 'none', available: false }], false],
  ])('with %s it shows: %s', async (_, connections, visible) => {
    vi.spyOn(clientStore, 'mailConnections').mockResolvedValue({ connections });
    shown = await show('/', <MailNudge />);
    await settle();
    expect(shown!.$('.mail-nudge') !== null).toBe(visible);
  });

  it('stays away once dismissed', async () => {
    const load = vi.spyOn(clientStore, 'mailConnections').mockResolvedValue({ connections: [{ status: 'none', available: true }] });
    shown = await show('/', <MailNudge />);
    await settle();
    await press('Cerrar');
    expect(shown!.$('.mail-nudge')).toBeNull();
    expect(localStorage.getItem('tolmur:mail-nudge-off')).toBe('1');
    shown!.unmount();
    load.mockClear();
    shown = await show('/', <MailNudge />);
    await settle();
    expect(shown!.$('.mail-nudge')).toBeNull();
    expect(load).not.toHaveBeenCalled();
  });
});
