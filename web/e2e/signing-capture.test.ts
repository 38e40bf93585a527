// Capturing a signature: drawn, typed and photographed, what the save sends, what counts as empty, the
// cleaned photo's colours, an unreadable image, and the limit of 12 saved signatures.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser, openAt, service } from './conversation-support';
import { savedSignatures } from './signing-support';

const browserOf = conversationBrowser();

async function captureDialog(): Promise<Page> {
  const page = await openAt(browserOf(), '/');
  await page.goto(new URL('/firmas', page.url()).toString());
  await page.getByRole('tab', { name: 'Mis firmas' }).click();
  await page.locator('.sig-tile-new').first().click();
  await page.locator('.sig-create').waitFor();
  return page;
}

async function savedRequest() {
  const [request] = (await service().requests('/api/v1/me/signatures')).filter((r) => r.method === 'POST');
  return request;
}

/** A photo as PNG bytes: grey paper with a red stroke, or the paper alone with a dot of `dot` pixels. */
function photo(page: Page, dot = 0): Promise<Buffer> {
  return page
    .evaluate(async (size) => {
      const canvas = new OffscreenCanvas(400, 200);
      const context = canvas.getContext('2d')!;
      context.fillStyle = 'rgb(178, 178, 178)';
      context.fillRect(0, 0, 400, 200);
      context.fillStyle = 'rgb(200, 20, 20)';
      if (size) context.fillRect(200, 100, size, size);
      else context.fillRect(60, 90, 280, 16);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      return Array.from(bytes);
    }, dot)
    .then((bytes) => Buffer.from(bytes));
}

/** The colour at the middle of the stroke and at a corner of the cleaned preview. */
function previewPixels(page: Page) {
  return page.locator('.sig-photo-preview').evaluate(async (img: HTMLImageElement) => {
    await img.decode();
    const canvas = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
    const context = canvas.getContext('2d')!;
    context.drawImage(img, 0, 0);
    const at = (x: number, y: number) => Array.from(context.getImageData(x, y, 1, 1).data);
    return { stroke: at(200, 98), paper: at(5, 5) };
  });
}

describe('signature capture', () => {
  it('saves a drawn signature as a PNG with its kind and source', async () => {
    const page = await captureDialog();
    const pad = (await page.locator('.sig-pad-canvas').boundingBox())!;
    await page.mouse.move(pad.x + 40, pad.y + 60);
    await page.mouse.down();
    for (let i = 1; i <= 12; i += 1) await page.mouse.move(pad.x + 40 + i * 20, pad.y + 60 + (i % 2) * 30);
    await page.mouse.up();
    await page.locator('.sig-save:not([disabled])').click();
    await page.locator('.sig-create').waitFor({ state: 'detached' });
    const request = await savedRequest();
    expect([request.headers['content-type'], request.headers['x-signature-kind'], request.headers['x-signature-source']]).toEqual(['image/png', 'signature', 'drawn']);
    expect(await page.locator('.sig-tile-use').count()).toBe(1);
    await page.context().close();
  });

  it('caps a 60-character typed name at 1200 × 600', async () => {
    const page = await captureDialog();
    await page.getByRole('tab', { name: 'Escribir' }).click();
    await page.locator('.sig-typed input').fill('Ana María Restrepo Gómez '.repeat(3).slice(0, 60));
    expect(await page.locator('.sig-typed input').inputValue()).toHaveLength(60);
    const [answer] = await Promise.all([
      page.waitForResponse((r) => r.url().endsWith('/api/v1/me/signatures') && r.request().method() === 'POST'),
      page.locator('.sig-save:not([disabled])').click(),
    ]);
    const saved = (await answer.json()) as { width: number; height: number };
    expect(saved.width).toBeLessThanOrEqual(1200);
    expect(saved.height).toBeLessThanOrEqual(600);
    expect(saved.width).toBeGreaterThan(1000);
    expect((await savedRequest()).headers['x-signature-source']).toBe('typed');
    await page.context().close();
  });

  it('takes the grey paper off a red photographed signature and turns it blue, or keeps it red', async () => {
    const page = await captureDialog();
    await page.getByRole('tab', { name: 'Foto' }).click();
    await page.locator('.sig-photo input[type=file]:not([capture])').setInputFiles({ name: 'firma.png', mimeType: 'image/png', buffer: await photo(page) });
    await page.locator('.sig-photo-preview').waitFor();
    await expect.poll(async () => (await previewPixels(page)).stroke).toEqual([23, 42, 138, 255]);
    expect((await previewPixels(page)).paper[3]).toBe(0);
    await page.getByLabel('Conservar el color original').check();
    await expect.poll(async () => (await previewPixels(page)).stroke.slice(0, 3)).toEqual([200, 20, 20]);
    await page.locator('.sig-save:not([disabled])').click();
    await page.locator('.sig-create').waitFor({ state: 'detached' });
    expect((await savedRequest()).headers['x-signature-source']).toBe('uploaded');
    await page.context().close();
  });

  it.each([
    ['a dot under 4 × 4 px', 3, 'Primero haz tu firma'],
    ['an unreadable image', -1, 'No pude leer esa imagen'],
  ])('refuses %s', async (_name, dot, text) => {
    const page = await captureDialog();
    await page.getByRole('tab', { name: 'Foto' }).click();
    const buffer = dot < 0 ? Buffer.from('no es una imagen') : await photo(page, dot);
    await page.locator('.sig-photo input[type=file]:not([capture])').setInputFiles({ name: 'firma.png', mimeType: 'image/png', buffer });
    if (dot >= 0) {
      await page.locator('.sig-photo-preview').waitFor();
      await page.locator('.sig-save:not([disabled])').click();
      await expect.poll(() => page.locator('.sig-error').textContent()).toBe(text);
    } else {
      await page.locator('.toast', { hasText: text }).waitFor();
    }
    expect(await savedRequest()).toBeUndefined();
    await page.context().close();
  });

  it('disables every new-signature tile once 12 are saved', async () => {
    await savedSignatures(Array.from({ length: 12 }, (_, i) => ({ kind: i % 3 ? 'signature' : 'initials', width: 600, height: 200 })));
    const page = await openAt(browserOf(), '/');
    await page.goto(new URL('/firmas', page.url()).toString());
    await page.getByRole('tab', { name: 'Mis firmas' }).click();
    await expect.poll(() => page.locator('.sig-tile-use').count()).toBe(12);
    const tiles = page.locator('.sig-tile-new');
    expect(await tiles.count()).toBe(2);
    for (const tile of await tiles.all()) {
      expect(await tile.isDisabled()).toBe(true);
      expect(await tile.getAttribute('title')).toBe('Puedes guardar hasta 12 firmas e iniciales. Borra una para crear otra.');
    }
    await page.context().close();
  });
});
