// The image viewer and image copy in Chromium against the double: fit and zoom, pinch, keys, focus,
// and what lands on the clipboard or why nothing does.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { PNG } from './attachments-support';
import { control, serviceUrl } from './frame-support';
import { conversationBrowser, ids, openAt, seed, service } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
// A 1×1 GIF.
const GIF = 'R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==';

interface Stored {
  id: string;
  url: string;
}

const store = (fields: Record<string, unknown>) =>
  control('/__test/attachments', { ownerId: ids.bruno, conversationId: conv, ...fields }) as Promise<Stored>;

/** A picture of this size drawn in the page, as base64. */
function picture(page: Page, width: number, height: number, type: string): Promise<string> {
  return page.evaluate(
    async ({ w, h, t }) => {
      const canvas = new OffscreenCanvas(w, h);
      const context = canvas.getContext('2d')!;
      context.fillStyle = '#4a8';
      context.fillRect(0, 0, w, h);
      context.fillStyle = '#a48';
      context.fillRect(0, 0, w / 2, h / 2);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: t, quality: 0.6 })).arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    },
    { w: width, h: height, t: type },
  );
}

const percent = (page: Page) => page.locator('.image-viewer .viewer-percent').textContent();
const title = (page: Page) => page.locator('.image-viewer .viewer-name').textContent();
const toasts = (page: Page) => page.locator('.toast .grow').allTextContents();
const gets = async (path: string) => (await service().requests(path)).filter((r) => r.method === 'GET' && r.url === path).length;

/** Two fingers on the stage, moved apart symmetrically about a point. */
async function pinch(page: Page, at: { x: number; y: number }, from: number, to: number) {
  const cdp = await page.context().newCDPSession(page);
  const points = (half: number) => [
    { x: at.x - half, y: at.y, id: 1 },
    { x: at.x + half, y: at.y, id: 2 },
  ];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  for (let step = 1; step <= 4; step += 1) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + ((to - from) * step) / 4) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/** Where a window point falls on the picture, as fractions of its width and height. */
function onPicture(page: Page, x: number, y: number) {
  return page.locator('.image-viewer .gallery-image').evaluate(
    (img, p) => {
      const r = img.getBoundingClientRect();
      return { fx: (p.x - r.left) / r.width, fy: (p.y - r.top) / r.height };
    },
    { x, y },
  );
}

describe('image viewer', () => {
  it('fits, zooms by double click and keys, pinches about the fingers, keeps the focus, browses and gives the focus back', async () => {
    const page = await openAt(browserOf(), `/`);
    const small = await store({ name: 'pequena.png', contentType: 'image/png', base64: await picture(page, 400, 300, 'image/png'), width: 400, height: 300 });
    const large = await store({ name: 'grande.jpg', contentType: 'image/jpeg', base64: await picture(page, 6000, 4000, 'image/jpeg'), width: 6000, height: 4000 });
    const others = await Promise.all([3, 4, 5, 6].map((i) => store({ name: `foto${i}.png`, contentType: 'image/png', base64: PNG, width: 4, height: 4 })));
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'fotos', attachmentIds: [small.id, large.id, ...others.map((o) => o.id)] }] });
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    const tile = page.locator(`#msg-${conv}-1 .att-tile`).first();
    await tile.locator('img').waitFor();
    await tile.click();

    await expect.poll(() => percent(page), { timeout: 15_000 }).toBe('100%');
    expect(await title(page)).toBe('pequena.png · 1 de 6');
    const stage = page.locator('.image-viewer .viewer-stage');
    await stage.dblclick();
    await expect.poll(() => percent(page), { timeout: 15_000 }).toBe('200%');
    await page.keyboard.press('0');
    await expect.poll(() => percent(page), { timeout: 15_000 }).toBe('100%');

    await page.keyboard.press('ArrowRight');
    await expect.poll(() => title(page), { timeout: 15_000 }).toBe('grande.jpg · 2 de 6');
    await expect.poll(async () => parseInt((await percent(page)) ?? '', 10) < 100, { timeout: 15_000 }).toBe(true);
    for (let i = 0; i < 24; i += 1) await page.keyboard.press('+');
    await expect.poll(() => percent(page), { timeout: 15_000 }).toBe('800%');
    expect(await page.locator('.image-viewer button[aria-label="Acercar"]').isDisabled()).toBe(true);

    // From a scale where the picture overflows the stage, so that no edge holds the pan back.
    await page.keyboard.press('0');
    for (let i = 0; i < 6; i += 1) await page.keyboard.press('+');
    const box = (await stage.boundingBox())!;
    const at = { x: box.x + box.width * 0.3, y: box.y + box.height * 0.4 };
    const before = await onPicture(page, at.x, at.y);
    const start = parseFloat((await percent(page)) ?? '');
    await pinch(page, at, 40, 80);
    await expect.poll(async () => Math.abs(parseFloat((await percent(page)) ?? '') - start * 2) <= 1, { timeout: 15_000 }).toBe(true);
    const after = await onPicture(page, at.x, at.y);
    expect(Math.abs(after.fx - before.fx)).toBeLessThan(0.01);
    expect(Math.abs(after.fy - before.fy)).toBeLessThan(0.01);

    for (let i = 0; i < 12; i += 1) {
      await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
      expect(await page.evaluate(() => (document.activeElement?.closest('.image-viewer') ? 'in' : document.activeElement?.outerHTML.slice(0, 80)))).toBe('in');
    }

    for (let i = 3; i <= 6; i += 1) {
      await page.keyboard.press('ArrowRight');
      await expect.poll(() => title(page), { timeout: 15_000 }).toBe(`foto${i}.png · ${i} de 6`);
    }
    await page.keyboard.press('ArrowRight');
    expect(await title(page)).toBe('foto6.png · 6 de 6');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.image-viewer').count(), { timeout: 15_000 }).toBe(0);
    expect(await tile.evaluate((element) => element === document.activeElement)).toBe(true);
    await page.context().close();
  });
});

describe('image copy', () => {
  async function copyFromMenu(page: Page, index: number) {
    await page.locator(`#msg-${conv}-1 .att-tile`).nth(index).click({ button: 'right' });
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Copiar imagen' }).click();
  }

  it('refuses heavy or huge pictures, copies a JPEG as a PNG of its size and a GIF as its first frame', async () => {
    const page = await openAt(browserOf(), `/`);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serviceUrl() });
    const header = Buffer.alloc(33);
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(header);
    header.writeUInt32BE(13, 8);
    header.write('IHDR', 12, 'latin1');
    header.writeUInt32BE(5000, 16);
    header.writeUInt32BE(5000, 20);
    const thumb = PNG;
    const heavy = await store({ name: 'pesada.jpg', contentType: 'image/jpeg', size: 30_000_000, thumbBase64: thumb });
    const huge = await store({ name: 'enorme.png', contentType: 'image/png', base64: header.toString('base64'), thumbBase64: thumb });
    const photo = await store({ name: 'foto.jpg', contentType: 'image/jpeg', base64: await picture(page, 320, 200, 'image/jpeg'), width: 320, height: 200 });
    const gif = await store({ name: 'gato.gif', contentType: 'image/gif', base64: GIF });
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'copias', attachmentIds: [heavy.id, huge.id, photo.id, gif.id] }] });
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    await page.locator(`#msg-${conv}-1 .att-tile img`).nth(3).waitFor();
    await service().clearRequests();

    await copyFromMenu(page, 0);
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('Imagen demasiado grande para copiar. Descarga el original.');
    expect(await gets(heavy.url)).toBe(0);

    await copyFromMenu(page, 1);
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('La imagen no se puede copiar. Descarga el original.');
    expect(await gets(huge.url)).toBe(1);

    await copyFromMenu(page, 2);
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('Imagen copiada');
    const copied = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const blob = await item!.getType('image/png');
      const bitmap = await createImageBitmap(blob);
      return { types: item!.types, width: bitmap.width, height: bitmap.height };
    });
    expect(copied).toEqual({ types: ['image/png'], width: 320, height: 200 });

    await copyFromMenu(page, 3);
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('Imagen copiada (fotograma del GIF)');
    await page.context().close();
  });
});
