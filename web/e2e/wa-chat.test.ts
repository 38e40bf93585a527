// A WhatsApp chat in Chromium against the double: its name when opened by address, a read-only account,
// reply outcomes and the reload after a send, a chat turning private while it loads, media that failed,
// bringing picked messages to a chat, file links in a reply, and waiting drafts.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { asAna } from './composer-support';
import { clearingRequests } from './conversation-support';
import { control, serviceUrl } from './frame-support';
import { gridBrowser } from './grid-support';
import { ids, layoutPage } from './layout-support';
import { double } from './support/double';
import { installStoppedClock } from './support/clock';
import { wa } from './support/session';
import { socketConnected } from './support/socket';

const browserOf = gridBrowser();
const service = () => double(serviceUrl());
const chatUrl = (accountId: string, jid: string) => `/whatsapp/${accountId}/${encodeURIComponent(jid)}`;
const messagesPath = (accountId: string, jid: string) => `/api/v1/whatsapp/chats/${accountId}/${encodeURIComponent(jid)}/messages`;
const addMessages = (jid: string, messages: Record<string, unknown>[], accountId = wa.personal) =>
  control(`/__test/whatsapp/chats/${accountId}/${encodeURIComponent(jid)}/messages`, { messages });
const box = (page: Page) => page.locator('.wa-composer textarea');

async function openChat(jid: string, accountId = wa.personal): Promise<Page> {
  return layoutPage(browserOf(), { path: chatUrl(accountId, jid), prepare: clearingRequests(undefined) });
}

/** A file of Ana's in Operaciones, uploaded from another device of hers. */
async function uploadAsAna(name: string): Promise<{ id: string; name: string }> {
  const base = serviceUrl();
  const login = await fetch(`${base}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'ana@andes.test', password: 'clave-segura-2026', device: { deviceId: 'otro-dispositivo', platform: 'windows' } }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const answer = await fetch(`${base}/api/v1/conversations/${ids.convOps}/attachments`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'x-file-name': encodeURIComponent(name), 'x-file-type': 'text/plain', 'content-type': 'application/octet-stream' },
    body: name,
  });
  return (await answer.json()) as { id: string; name: string };
}

async function gets(path: string): Promise<number> {
  return (await service().requests(path)).filter((r) => r.method === 'GET').length;
}

describe('a chat opened by its address', () => {
  it('takes the name of a chat outside the inbox from its account list', async () => {
    const page = await openChat(wa.chatFamilia);
    await page.locator('.wa-chat-head h1', { hasText: 'Familia Restrepo' }).waitFor();
    const asked = (await service().requests('/api/v1/whatsapp/chats?')).map((r) => new URL(r.url, 'http://x').searchParams);
    // The socket's first connection may ask again; every ask is the account's whole list.
    const forAccount = asked.filter((q) => q.has('accountId')).map((q) => `${q.get('accountId')} ${q.get('limit')}`);
    expect(forAccount.length).toBeGreaterThan(0);
    expect(new Set(forAccount)).toEqual(new Set([`${wa.personal} 1000`]));
    await page.context().close();
  });

  it('of a read-only account shows why and offers to turn replies on, with no text box', async () => {
    await asAna('PATCH', `/api/v1/whatsapp/accounts/${wa.personal}`, { sendEnabled: false });
    const page = await openChat(wa.chatBruno);
    const off = page.locator('.wa-composer-off');
    await off.waitFor();
    expect(await off.textContent()).toBe('Esta cuenta está en solo lectura. Activar «Responder desde tolmur»');
    await page.locator('.wa-msg', { hasText: '¿Ya salió el camión?' }).waitFor();
    expect(await box(page).count()).toBe(0);
    await page.context().close();
  });
});

describe('a reply', () => {
  it('queued is told as queued; failed keeps the text and says why', async () => {
    await control('/__test/whatsapp/send', { outcomes: [{ status: 'queued' }, { status: 'failed', error: 'Número bloqueado' }] });
    const page = await openChat(wa.chatBruno);
    await box(page).fill('Sale mañana');
    await box(page).press('Enter');
    await page.locator('.toast', { hasText: 'En cola: sale en cuanto WhatsApp esté listo' }).waitFor();
    await expect.poll(() => box(page).inputValue()).toBe('');
    await box(page).fill('Otra vez');
    await box(page).press('Enter');
    await page.locator('.toast', { hasText: 'No se pudo enviar: Número bloqueado' }).waitFor();
    expect(await box(page).inputValue()).toBe('Otra vez');
    await page.context().close();
  });

  it('reloads the list 1.5 s after it went out, and the list stays at the bottom', async () => {
    await addMessages(wa.chatBruno, Array.from({ length: 40 }, (_, i) => ({ body: `Mensaje ${i + 1}\nsegunda línea` })));
    const page = await openChat(wa.chatBruno);
    await page.locator('.wa-msg', { hasText: 'Mensaje 40' }).waitFor();
    await installStoppedClock(page);
    const path = messagesPath(wa.personal, wa.chatBruno);
    const before = await gets(path);
    await box(page).fill('Ya salió');
    await box(page).press('Enter');
    await page.locator('.toast', { hasText: 'Enviado por WhatsApp' }).waitFor();
    await page.clock.runFor(1400);
    expect(await gets(path)).toBe(before);
    await page.clock.runFor(100);
    await page.locator('.wa-msg.is-me', { hasText: 'Ya salió' }).waitFor();
    const distance = await page.locator('.wa-msg-list').evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight);
    expect(distance).toBeLessThanOrEqual(1);
    await page.context().close();
  });
});

describe('privacy while the messages load', () => {
  it('drops the answer of a chat that turned private and shows it as unavailable', async () => {
    const held = await service().script({ method: 'GET', path: `${messagesPath(wa.personal, wa.chatBruno)}*`, hold: true });
    const page = await openChat(wa.chatBruno);
    await service().held(held.id);
    await socketConnected(page);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await page.locator('[role="status"]', { hasText: 'Esta conversación de WhatsApp no está disponible.' }).waitFor();
    await service().release(held.id);
    await expect.poll(async () => (await service().requests(messagesPath(wa.personal, wa.chatBruno))).length).toBeGreaterThan(0);
    expect(await page.locator('.wa-msg').count()).toBe(0);
    await page.context().close();
  });
});

describe('media', () => {
  it('waits while pending, and a failed one offers a retry that brings it through the blob cache', async () => {
    await addMessages(wa.chatBruno, [{ id: 'p1', body: 'En camino', media: 'pending' }, { id: 'f1', body: 'La foto', media: 'failed' }]);
    const page = await openChat(wa.chatBruno);
    await page.locator('.wa-msg[data-wa-msg="p1"] .wa-media-note', { hasText: 'Preparando adjunto…' }).waitFor();
    const failed = page.locator('.wa-msg[data-wa-msg="f1"]');
    await failed.locator('.wa-media-note', { hasText: 'Adjunto no disponible' }).waitFor();
    await failed.locator('button', { hasText: 'Reintentar' }).click();
    const img = failed.locator('.attachments img');
    await img.waitFor();
    expect(await img.getAttribute('src')).toMatch(/^blob:/);
    const posts = (await service().requests('/api/v1/whatsapp/media/')).filter((r) => r.method === 'POST');
    expect(posts.map((r) => r.url)).toEqual([`/api/v1/whatsapp/media/${wa.personal}/${encodeURIComponent(wa.chatBruno)}/f1`]);
    await page.context().close();
  });
});

describe('bringing messages to a chat', () => {
  it('shares three picked messages in list order, and a drag carries the first 80 characters', async () => {
    const long = 'Necesitamos la cotización de los tres contenedores para el puerto de Cartagena antes del viernes';
    await addMessages(wa.chatBruno, [{ id: 'm1', body: long }, { id: 'm2', body: 'Dos' }, { id: 'm3', body: 'Tres' }]);
    const page = await openChat(wa.chatBruno);
    const row = (id: string) => page.locator(`.wa-msg[data-wa-msg="${id}"]`);
    await row('m3').waitFor();
    const label = await row('m1').evaluate((el) => {
      const transfer = new DataTransfer();
      el.dispatchEvent(new DragEvent('dragstart', { dataTransfer: transfer, bubbles: true }));
      el.dispatchEvent(new DragEvent('dragend', { dataTransfer: transfer, bubbles: true }));
      return { text: transfer.getData('text/plain'), kinds: [...transfer.types] };
    });
    expect(label).toEqual({ text: long.slice(0, 80), kinds: ['application/x-tolmur-wamsg', 'text/plain'] });
    for (const id of ['m3', 'm1', 'm2']) await row(id).locator('.wa-select').click();
    await page.locator('.sel-bar .sel-forward', { hasText: 'Llevar 3 a un chat' }).click();
    const dialog = page.locator('.modal', { hasText: 'Llevar 3 mensajes a un chat' });
    await dialog.locator('.chat-picker-row', { hasText: 'Operaciones' }).locator('input').check();
    await dialog.locator('.btn.primary').click();
    await page.locator('.toast', { hasText: 'Correo compartido' }).waitFor();
    const [share] = (await service().requests('/api/v1/whatsapp/share')).filter((r) => r.method === 'POST');
    expect(share.body).toEqual({ accountId: wa.personal, jid: wa.chatBruno, messageIds: ['m1', 'm2', 'm3'], conversationIds: [ids.convOps] });
    expect(await page.locator('.wa-msg.is-selected').count()).toBe(0);
    await page.context().close();
  });
});

describe('file links in a reply', () => {
  it('offers to turn off only the links still in the sent text', async () => {
    const page = await openChat(wa.chatBruno);
    await box(page).waitFor();
    const files = [await uploadAsAna('plan.txt'), await uploadAsAna('viejo.txt')];
    for (const file of files) {
      await page.locator('.wa-msg-list').evaluate((el, f) => {
        const transfer = new DataTransfer();
        transfer.setData('application/x-tolmur-file', JSON.stringify({ attachmentId: f.id, name: f.name }));
        el.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, file);
      await page.locator('.wa-link-chip', { hasText: file.name }).waitFor();
    }
    // Two share texts of two lines each; the user deletes the second one by hand.
    const lines = (await box(page).inputValue()).split('\n');
    expect(lines).toHaveLength(4);
    await box(page).fill(`Te paso el plan\n${lines.slice(0, 2).join('\n')}`);
    await box(page).press('Enter');
    const toast = page.locator('.toast', { hasText: 'Enviado por WhatsApp' });
    await toast.locator('button', { hasText: 'Desactivar enlace' }).click();
    await page.locator('.toast', { hasText: 'Enlace desactivado: ya no abre para nadie' }).waitFor();
    const revoked = (await service().requests('/api/v1/file-links/')).filter((r) => r.method === 'DELETE').map((r) => r.url);
    const planToken = lines[1].split('/archivo/')[1];
    expect(revoked).toEqual([`/api/v1/file-links/${planToken}`]);
    await page.context().close();
  });
});

describe('waiting drafts', () => {
  const drafts = [
    { id: 'd1', to: 'Bruno', account: 'Ana personal', source: 'HubSpot', text: 'Hola Bruno' },
    { id: 'd2', to: null, account: 'Andes ventas', text: 'Cotización lista' },
  ];

  it('sends a draft edited and changed back without a text', async () => {
    await control('/__test/whatsapp/drafts', { drafts });
    const page = await layoutPage(browserOf(), { path: '/whatsapp' });
    const draft = page.locator('.wa-draft[data-draft-id="d1"]');
    await draft.locator('textarea').fill('Hola Bruno, ¿cómo vas?');
    await draft.locator('textarea').fill('Hola Bruno');
    await draft.locator('button', { hasText: 'Enviar' }).click();
    await page.locator('.toast', { hasText: 'Borrador enviado' }).waitFor();
    const [sent] = (await service().requests('/api/v1/whatsapp/drafts/d1/send')).filter((r) => r.method === 'POST');
    expect(sent.body).toEqual({});
    await page.context().close();
  });

  it('discards all after asking, in parallel, and reloads once', async () => {
    await control('/__test/whatsapp/drafts', { drafts });
    const page = await layoutPage(browserOf(), { path: '/whatsapp' });
    await page.locator('.wa-draft').nth(1).waitFor();
    // Once connected, no catch-up reload of the drafts can land among the requests counted below.
    await socketConnected(page);
    await service().clearRequests();
    const asked: string[] = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.accept();
    });
    await page.locator('.wa-drafts-discard-all').click();
    await page.locator('.wa-drafts').waitFor({ state: 'detached' });
    expect(asked).toEqual(['¿Descartar todos los borradores de WhatsApp?']);
    const logged = (await service().requests('/api/v1/whatsapp/drafts')).map((r) => `${r.method} ${r.url}`);
    // From the first discard on: both discards, then one reload.
    const log = logged.slice(logged.findIndex((line) => line.startsWith('DELETE')));
    expect(log.slice(0, 2).sort()).toEqual(['DELETE /api/v1/whatsapp/drafts/d1', 'DELETE /api/v1/whatsapp/drafts/d2']);
    expect(log.slice(2)).toEqual(['GET /api/v1/whatsapp/drafts']);
    await page.context().close();
  });
});
