import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { resetService, serviceUrl, signedInPage } from './frame-support';

withBrowser();
beforeEach(() => resetService());

const LIMIT = 3_145_728;
const dialog = (page: Page) => page.locator('.modal[aria-label="Tu perfil"]');
const saveButton = (page: Page) => dialog(page).locator('button', { hasText: /^Guardar$/ });
const photoButton = (page: Page) => dialog(page).locator('button', { hasText: /^📷 / });

async function openProfile(page: Page) {
  await page.locator('.rail-me').click();
  await page.locator('.ctx-item', { hasText: 'Editar perfil' }).click();
  await dialog(page).waitFor();
}

async function pickFile(page: Page, file: { name: string; mimeType: string; buffer: Buffer }) {
  const chooser = page.waitForEvent('filechooser');
  await photoButton(page).click();
  await (await chooser).setFiles(file);
}

/** A JPEG of noise over 4 MB, drawn and encoded in the page. */
async function heavyJpeg(page: Page): Promise<Buffer> {
  const base64 = await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 2400;
    canvas.height = 1800;
    const context = canvas.getContext('2d')!;
    const pixels = context.createImageData(canvas.width, canvas.height);
    let seed = 7;
    for (let i = 0; i < pixels.data.length; i += 1) {
      seed = (seed * 1103515245 + 12345) & 0x7fffffff;
      pixels.data[i] = i % 4 === 3 ? 255 : seed >> 23;
    }
    context.putImageData(pixels, 0, 0);
    const blob = await new Promise<Blob>((done) => canvas.toBlob((b) => done(b!), 'image/jpeg', 0.95));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

describe('the profile dialog', () => {
  it('keeps "Guardar" disabled for a one-letter name or no change, and saves trimmed details', async () => {
    const page = await signedInPage(browser);
    await openProfile(page);
    const name = dialog(page).locator('label', { hasText: 'Tu nombre' }).locator('input');
    expect(await name.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await saveButton(page).isDisabled()).toBe(true);
    await name.fill('A');
    expect(await saveButton(page).isDisabled()).toBe(true);
    await name.fill('Ana Gómez');
    expect(await saveButton(page).isEnabled()).toBe(true);

    await dialog(page).locator('label', { hasText: 'Teléfono' }).locator('input').fill('300 CALL');
    await saveButton(page).click();
    await expect.poll(() => dialog(page).locator('.error').textContent()).toBe('Teléfono inválido');

    await double(serviceUrl()).clearRequests();
    await dialog(page).locator('label', { hasText: 'Teléfono' }).locator('input').fill(' +57 (300) 111-2233 ');
    await dialog(page).locator('label', { hasText: 'Área' }).locator('input').fill('   ');
    await dialog(page).locator('label', { hasText: 'Información personal' }).locator('textarea').fill('Logística del puerto');
    await saveButton(page).click();
    await page.locator('.toasts', { hasText: 'Perfil actualizado' }).waitFor();
    expect(await dialog(page).count()).toBe(0);
    const [patch] = await double(serviceUrl()).requests('/api/v1/me');
    expect([patch.method, patch.body]).toEqual([
      'PATCH',
      { name: 'Ana Gómez', title: 'Jefa de operaciones', area: null, phone: '+57 (300) 111-2233', company: null, bio: 'Logística del puerto' },
    ]);

    await openProfile(page);
    expect(await dialog(page).locator('label', { hasText: 'Tu nombre' }).locator('input').inputValue()).toBe('Ana Gómez');
    expect(await dialog(page).locator('label', { hasText: 'Información personal' }).locator('textarea').inputValue()).toBe('Logística del puerto');
    await page.context().close();
  });

  it('refuses a PDF with its text, and an undecodable HEIC inside the cropper', async () => {
    const page = await signedInPage(browser);
    await openProfile(page);
    await pickFile(page, { name: 'contrato.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4\n%%EOF\n') });
    await expect
      .poll(() => dialog(page).locator('.error').textContent())
      .toBe('Formato no válido. Usa una foto PNG, JPG, WebP o HEIC.');
    expect(await page.locator('.crop-stage').count()).toBe(0);

    await pickFile(page, { name: 'foto.heic', mimeType: 'image/heic', buffer: Buffer.from('not really a picture') });
    const cropper = page.locator('.modal[aria-label="Ajusta tu foto"]');
    await expect.poll(() => cropper.locator('.error').textContent()).toBe('Formato no válido. Usa una foto PNG, JPG, WebP o HEIC.');
    expect(await cropper.locator('button', { hasText: 'Guardar foto' }).isDisabled()).toBe(true);
    await page.context().close();
  });

  // Decoding, cropping and encoding a 4 MB photo is slow on a crowded machine.
  it('crops a 4 MB JPEG, says it was compressed, and uploads a 512×512 image of at most 3 MiB', async () => {
    const page = await signedInPage(browser);
    const jpeg = await heavyJpeg(page);
    expect(jpeg.length).toBeGreaterThan(4_000_000);
    await openProfile(page);
    expect(await photoButton(page).textContent()).toBe('📷 Subir foto');
    await pickFile(page, { name: 'retrato.jpg', mimeType: 'image/jpeg', buffer: jpeg });
    const cropper = page.locator('.modal[aria-label="Ajusta tu foto"]');
    await cropper.locator('.crop-stage canvas').waitFor();
    expect(await cropper.locator('.crop-preview-row').textContent()).toBe(
      'Vista previa · La imagen pesaba más de 3 MB: la comprimimos antes de subirla.',
    );
    const saveFoto = cropper.locator('button', { hasText: 'Guardar foto' });
    await expect.poll(() => saveFoto.isEnabled()).toBe(true);

    // Drag well past the edge: the picture stays covering the stage.
    const stage = (await cropper.locator('.crop-stage').boundingBox())!;
    await page.mouse.move(stage.x + 140, stage.y + 140);
    await page.mouse.down();
    await page.mouse.move(stage.x + 600, stage.y + 140, { steps: 4 });
    await page.mouse.up();
    const edgeAlpha = await cropper.locator('.crop-stage canvas').evaluate((canvas: HTMLCanvasElement) => {
      const context = canvas.getContext('2d')!;
      return [context.getImageData(0, 140, 1, 1).data[3], context.getImageData(279, 140, 1, 1).data[3]];
    });
    expect(edgeAlpha).toEqual([255, 255]);

    await double(serviceUrl()).clearRequests();
    await saveFoto.click();
    await page.locator('.toasts', { hasText: 'Foto actualizada' }).waitFor();
    expect(await cropper.count()).toBe(0);
    const [upload] = await double(serviceUrl()).requests('/api/v1/me/avatar');
    expect(upload.method).toBe('POST');
    const sentBytes = (upload.body as { bytes: number }).bytes;
    expect(sentBytes).toBeLessThanOrEqual(LIMIT);
    expect(upload.headers['content-type']).toMatch(/^image\/(webp|jpeg)$/);

    // What the double stored is what the page shows everywhere: decode it.
    await expect.poll(() => photoButton(page).textContent()).toBe('📷 Cambiar foto');
    const src = await page.locator('.rail-me .avatar img').getAttribute('src');
    const stored = await page.evaluate(async (url) => {
      const blob = await (await fetch(url)).blob();
      const bitmap = await createImageBitmap(blob);
      return { size: blob.size, type: blob.type, width: bitmap.width, height: bitmap.height };
    }, src!);
    expect(stored).toEqual({ size: sentBytes, type: upload.headers['content-type'], width: 512, height: 512 });
    expect(await dialog(page).locator('.profile-photo-btn img').getAttribute('src')).toMatch(/^blob:/);

    page.once('dialog', (confirm) => void confirm.accept());
    await dialog(page).locator('button', { hasText: 'Quitar foto' }).click();
    await page.locator('.toasts', { hasText: 'Foto quitada' }).waitFor();
    expect(await photoButton(page).textContent()).toBe('📷 Subir foto');
    expect(await page.locator('.rail-me .avatar img').count()).toBe(0);
    expect((await fetch(src!)).status).toBe(404);
    await page.context().close();
  }, 120_000);

  it('leaves the page usable when the file picker is cancelled', async () => {
    const page = await signedInPage(browser);
    await openProfile(page);
    await page.evaluate(() => {
      const seen: string[] = ((window as unknown as { pickerEvents: string[] }).pickerEvents = []);
      for (const type of ['change', 'cancel']) document.addEventListener(type, () => seen.push(type), true);
    });
    // Nothing intercepts the picker here, so headless Chromium closes it at once, as a user's cancel.
    await photoButton(page).click();
    await expect.poll(() => page.evaluate(() => (window as unknown as { pickerEvents: string[] }).pickerEvents)).toEqual(['cancel']);
    // The pick has ended: its input is gone and nothing waits for it.
    await expect.poll(() => page.locator('input[type="file"]').count()).toBe(0);
    expect(await photoButton(page).isEnabled()).toBe(true);
    expect(await page.locator('.crop-stage').count()).toBe(0);

    const png = await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 300;
      canvas.height = 200;
      canvas.getContext('2d')!.fillRect(0, 0, 300, 200);
      return canvas.toDataURL('image/png').split(',')[1];
    });
    await pickFile(page, { name: 'cara.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
    await page.locator('.modal[aria-label="Ajusta tu foto"] .crop-stage').waitFor();
    expect(await page.locator('.modal[aria-label="Ajusta tu foto"] .crop-preview-row').textContent()).toBe('Vista previa');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.crop-stage').count()).toBe(0);
    expect(await dialog(page).count()).toBe(1);
    await dialog(page).locator('button', { hasText: /^Cerrar$/ }).click();
    expect(await dialog(page).count()).toBe(0);
    await page.context().close();
  });
});
