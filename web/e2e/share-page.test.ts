import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { control, resetService, script, serviceUrl, waitForPath } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { goTo } from './membership-support';

withBrowser();

beforeEach(async () => {
  await resetService();
  await double(serviceUrl()).clearRequests();
});

interface SeedFile {
  name: string;
  type: string;
  /** A JPEG drawn in the page, or that many zero bytes. */
  photo?: boolean;
  bytes?: number;
}

/** Leaves a share in Cache Storage the way the app's share worker does. */
function seedShare(page: Page, id: string, meta: { title?: string; text?: string; url?: string }, files: SeedFile[]) {
  return page.evaluate(
    async ({ id, meta, files }) => {
      const cache = await caches.open('brondix-share');
      const urls: string[] = [];
      for (const [i, f] of files.entries()) {
        let body: Blob;
        if (f.photo) {
          const canvas = new OffscreenCanvas(40, 30);
          const g = canvas.getContext('2d')!;
          g.fillStyle = i ? '#36c' : '#c63';
          g.fillRect(0, 0, 40, 30);
          body = await canvas.convertToBlob({ type: 'image/jpeg' });
        } else {
          body = new Blob([new ArrayBuffer(f.bytes ?? 1)]);
        }
        const url = `/__share/${id}/file-${i}`;
        await cache.put(url, new Response(body, { headers: { 'x-file-name': encodeURIComponent(f.name), 'content-type': f.type } }));
        urls.push(url);
      }
      await cache.put(`/__share/${id}/meta`, new Response(JSON.stringify({ ...meta, files: urls })));
    },
    { id, meta, files },
  );
}

const target = (page: Page, id: string) => page.locator(`.share-target[data-cid="${id}"] input`);
const send = (page: Page) => page.locator('.share-send');

/** Every progress text the page showed, in order, without repeats. */
function watchProgress(page: Page) {
  return page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { shareProgress: string[] }).shareProgress = seen;
    new MutationObserver(() => {
      const text = document.querySelector('.share-progress')?.textContent;
      if (text && seen[seen.length - 1] !== text) seen.push(text);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

describe('the share page', () => {
  it('sends two photos and a link to three conversations, then finds the share taken', async () => {
    const page = await layoutPage(browser);
    await seedShare(page, 's1', { url: 'https://proveedor.example/catalogo' }, [
      { name: 'muelle 1.jpg', type: 'image/jpeg', photo: true },
      { name: 'muelle 2.jpg', type: 'image/jpeg', photo: true },
    ]);
    await goTo(page, '/share?shared=s1&text=consulta');
    await expect.poll(() => page.locator('.share-items .small').first().textContent()).toBe('3 elementos');
    expect(await page.locator('.share-thumb').count()).toBe(2);
    expect(await page.locator('.share-text').textContent()).toBe('https://proveedor.example/catalogo');
    expect(await send(page).isDisabled()).toBe(true);

    for (const id of [ids.convPuerto, ids.convOps, ids.convDirect]) await target(page, id).check();
    await page.locator('textarea').fill('Para revisar');
    expect(await send(page).textContent()).toBe('Enviar a 3');
    await watchProgress(page);
    await send(page).click();
    await waitForPath(page, '/');
    expect(await page.evaluate(() => (window as unknown as { shareProgress: string[] }).shareProgress)).toEqual(
      Array.from({ length: 9 }, (_, i) => `Enviando ${i + 1} de 9…`),
    );

    const uploads = (await double(serviceUrl()).requests('/api/v1/conversations/')).filter((r) => r.method === 'POST' && r.url.endsWith('/attachments'));
    expect(uploads.map((r) => r.url)).toEqual(
      [ids.convPuerto, ids.convPuerto, ids.convOps, ids.convOps, ids.convDirect, ids.convDirect].map((id) => `/api/v1/conversations/${id}/attachments`),
    );
    for (const id of [ids.convPuerto, ids.convOps, ids.convDirect]) {
      await expect
        .poll(async () => {
          const { messages } = (await (await fetch(`${serviceUrl()}/__test/conversations/${id}/messages`)).json()) as { messages: { body: string; attachments: unknown[] }[] };
          const last = messages.at(-1)!;
          return [last.body, last.attachments.length];
        })
        .toEqual(['Para revisar\n\nhttps://proveedor.example/catalogo', 2]);
    }

    await goTo(page, '/share?shared=s1&text=consulta');
    await expect.poll(() => page.locator('.share-items .small').first().textContent()).toBe('1 elemento');
    expect(await page.locator('.share-text').textContent()).toBe('consulta');
    expect(await page.locator('.share-thumb').count()).toBe(0);
    await page.context().close();
  }, 90_000);

  it('stops at a failed upload, keeps the choices, and refuses a sixth conversation', async () => {
    const page = await layoutPage(browser);
    for (const name of ['Bodega', 'Compras', 'Flota']) await control('/__test/conversations', { name, memberIds: [ids.ana, ids.bruno] });
    await page.reload();
    await seedShare(page, 's2', { text: 'Factura' }, [{ name: 'factura.pdf', type: 'application/pdf', bytes: 2048 }]);
    await goTo(page, '/share?shared=s2');
    await page.locator('.file-chip', { hasText: 'factura.pdf' }).waitFor();
    const rows = page.locator('.share-target input');
    await expect.poll(() => rows.count()).toBeGreaterThanOrEqual(6);
    for (let i = 0; i < 5; i++) await rows.nth(i).check();
    await rows.nth(5).click();
    await page.locator('.toast', { hasText: 'Puedes enviar a 5 conversaciones como máximo.' }).waitFor();
    expect(await rows.nth(5).isChecked()).toBe(false);

    await script({ method: 'POST', path: '/api/v1/conversations/*', status: 500, error: { code: 'internal', message: 'Almacenamiento caído' } });
    await send(page).click();
    await page.locator('.share-error').waitFor();
    expect(await page.locator('.share-error').textContent()).toBeTruthy();
    expect(await page.locator('.share-progress').count()).toBe(0);
    const checked = await rows.evaluateAll((inputs) => inputs.filter((i) => (i as HTMLInputElement).checked).length);
    expect(checked).toBe(5);
    expect(await send(page).isDisabled()).toBe(false);
    await page.context().close();
  }, 90_000);

  it('blocks a file over 150 MB and sends one of 30 MB through the large-file upload', async () => {
    const page = await layoutPage(browser);
    await seedShare(page, 'big', {}, [{ name: 'video.mp4', type: 'video/mp4', bytes: 200 * 1024 * 1024 }]);
    await goTo(page, '/share?shared=big');
    // Reading 200 MB back out of the cache takes a while on a busy machine.
    await page.getByText('«video.mp4» pesa más de 150 MB').waitFor({ timeout: 60_000 });
    await target(page, ids.convOps).check();
    expect(await send(page).isDisabled()).toBe(true);

    await seedShare(page, 'mid', {}, [{ name: 'planos.zip', type: 'application/zip', bytes: 30 * 1024 * 1024 }]);
    await goTo(page, '/share?shared=mid');
    await page.locator('.file-chip', { hasText: 'planos.zip' }).waitFor();
    await target(page, ids.convOps).check();
    await send(page).click();
    // 30 MB going up to the double takes its time on a busy machine.
    await expect.poll(() => new URL(page.url()).pathname, { timeout: 60_000 }).toBe(`/c/${ids.convOps}`);
    const [upload] = (await double(serviceUrl()).requests(`/api/v1/conversations/${ids.convOps}/files`)).filter((r) => r.method === 'POST');
    expect(upload).toBeDefined();
    await page.context().close();
  }, 120_000);
});
