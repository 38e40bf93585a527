// View-once messages (opening once into the full-screen viewer, media as blob addresses revoked on
// close, a message opened elsewhere) and private replies from the message menu.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { PNG, storeAttachment } from './attachments-support';
import { asPerson, ids, menuItem, requestsTo, stored, toast } from './composer-support';
import { resetService, serviceUrl } from './frame-support';
import { conv, openSeeded, row, rowMenu, service } from './messages-support';
import { chromiumOptions } from './support/chromium';
import { convs } from './support/conversations';

let browser: Browser;
beforeAll(async () => {
  // The viewer's voice note starts by itself once its bytes arrive, after the click that opened it.
  browser = await chromium.launch({ ...chromiumOptions, args: [...(chromiumOptions.args ?? []), '--autoplay-policy=no-user-gesture-required'] });
});
afterAll(async () => {
  await browser?.close();
});
beforeEach(() => resetService());

/** Half a second of a 440 Hz tone as a 16-bit mono WAV at 8 kHz. */
function wavTone(): string {
  const rate = 8000;
  const samples = rate / 2;
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) data.writeInt16LE(Math.round(Math.sin((2 * Math.PI * 440 * i) / rate) * 12000), i * 2);
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]).toString('base64');
}

const bubble = (page: Page, seq: number) => page.locator(`${row(seq)} .once-bubble`);
const viewer = (page: Page) => page.locator('.once-viewer');

/** Remembers every blob address the page revokes. */
async function recordRevokes(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => {
    const revoked: string[] = [];
    (window as unknown as { __revoked: string[] }).__revoked = revoked;
    const revoke = URL.revokeObjectURL.bind(URL);
    URL.revokeObjectURL = (url: string) => {
      revoked.push(url);
      revoke(url);
    };
  });
}

describe('view-once messages', () => {
  it('open once into the full-screen viewer without a context menu, its image a blob address revoked on close', async () => {
    const photo = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'foto.png', contentType: 'image/png', base64: PNG });
    const voice = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'nota.wav', contentType: 'audio/wav', kind: 'voice', base64: wavTone() });
    const page = await openSeeded(browser, [
      { body: '', viewOnce: true, attachmentIds: [photo.id] },
      { body: '', viewOnce: true, attachmentIds: [voice.id] },
    ], { prepare: recordRevokes });
    expect(await bubble(page, 1).textContent()).toBe('1FotoToca para abrir');
    expect(await page.locator(`${row(1)} .att, ${row(1)} img`).count()).toBe(0);

    await bubble(page, 1).click();
    await viewer(page).waitFor();
    expect((await requestsTo('POST', '/api/v1/messages/'))[0].url).toMatch(/\/open$/);
    const image = viewer(page).locator('img');
    await image.waitFor();
    const src = (await image.getAttribute('src'))!;
    expect(src).toMatch(/^blob:/);
    expect(await viewer(page).textContent()).toContain('Solo se puede ver una vez');
    expect(await image.evaluate((img) => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      img.dispatchEvent(event);
      return event.defaultPrevented;
    })).toBe(true);

    await page.keyboard.press('Escape');
    await viewer(page).waitFor({ state: 'detached' });
    expect(await page.evaluate(() => (window as unknown as { __revoked: string[] }).__revoked)).toContain(src);
    expect(await page.evaluate((url) => fetch(url).then(() => 'read', () => 'gone'), src)).toBe('gone');
    expect(await bubble(page, 1).textContent()).toBe('1FotoAbierto');
    expect(await bubble(page, 1).isDisabled()).toBe(true);

    await bubble(page, 2).click();
    const audio = viewer(page).locator('audio');
    await audio.waitFor();
    await expect.poll(() => audio.evaluate((a: HTMLAudioElement) => a.currentTime > 0 || a.ended)).toBe(true);
    await viewer(page).locator('button[aria-label="Cerrar"]').click();
    await viewer(page).waitFor({ state: 'detached' });
    expect(await bubble(page, 2).textContent()).toBe('1Nota de vozAbierto');
    await page.context().close();
  });

  it('settles a message opened on another device as opened, with a toast', async () => {
    const photo = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'foto.png', contentType: 'image/png', base64: PNG });
    const page = await openSeeded(browser, [{ body: 'mira', viewOnce: true, attachmentIds: [photo.id] }]);
    // Opened on another device whose news has not reached this page yet.
    await service().script({ method: 'POST', path: '/api/v1/messages/*', status: 409, error: { code: 'already_opened', message: 'Ya lo abriste' } });
    await bubble(page, 1).click();
    await toast(page, 'Ya lo abriste').waitFor();
    await expect.poll(() => bubble(page, 1).textContent()).toBe('1FotoAbierto');
    expect(await viewer(page).count()).toBe(0);
    await page.context().close();
  });
});

describe('a view-once message of mine', () => {
  it('says who saw it once they open it elsewhere', async () => {
    const photo = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'foto.png', contentType: 'image/png', base64: PNG });
    const page = await openSeeded(browser, [{ authorId: ids.ana, body: '', viewOnce: true, attachmentIds: [photo.id] }]);
    expect(await bubble(page, 1).textContent()).toBe('1FotoUna vista · sin abrir');
    expect(await bubble(page, 1).isDisabled()).toBe(true);
    const [message] = await stored(conv);
    // Bruno opens it on his own device.
    await asPerson('bruno@andes.test', 'POST', `/api/v1/messages/${message.id}/open`, {});
    await expect.poll(() => bubble(page, 1).textContent()).toBe('1FotoUna vista · Visto por Bruno');
    await page.context().close();
  });
});

describe('private replies', () => {
  it('open the direct chat with the author with the private-reply bar, and send with the source message named', async () => {
    const page = await openSeeded(browser, [{ body: 'El camión sale a las 6' }]);
    const [source] = await stored(conv);
    await rowMenu(page, 1);
    await menuItem(page, 'Responder en privado').click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${convs.direct}`);
    expect((await requestsTo('POST', '/api/v1/chats')).map((r) => r.body)).toEqual([{ userIds: [ids.bruno] }]);
    const bar = page.locator('.composer-private');
    await bar.waitFor();
    expect(await bar.textContent()).toContain('Respuesta privada a Bruno Salazar · El camión sale a las 6');

    await page.locator('.composer textarea').fill('Te escribo por aquí');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await stored(convs.direct)).filter((m) => m.authorId === ids.ana && m.clientMessageId).length).toBe(1);
    const [reply] = (await stored(convs.direct)).filter((m) => m.authorId === ids.ana && m.clientMessageId);
    expect(reply.forwarded).toMatchObject({ source: 'brondix', author: 'Bruno Salazar', messageId: source.id, fromConversationId: conv, messageSeq: 1 });
    expect(await bar.count()).toBe(0);
    await page.context().close();
  });

  it('say the person cannot be reached when the service refuses the chat', async () => {
    const page = await openSeeded(browser, [{ body: 'El camión sale a las 6' }]);
    await service().script({ method: 'POST', path: '/api/v1/chats', status: 403, error: { code: 'blocked_user', message: 'Hay un bloqueo' } });
    await rowMenu(page, 1);
    await menuItem(page, 'Responder en privado').click();
    await toast(page, 'No puedes escribirle en privado a esta persona.').waitFor();
    expect(new URL(page.url()).pathname).toBe(`/c/${conv}`);
    await page.context().close();
  });
});
