// What the system's share sheet posts to the installed app: the service worker keeps it and opens the
// share page on it, which shows it once and finds nothing on a second read.
import { describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, signedInPage } from './frame-support';
import { go } from './calendar-support';

withBrowser();

describe('the share target', () => {
  it('takes a posted text and two files through the service worker to the share page, which keeps what it read once', async () => {
    await resetService();
    const page = await signedInPage(browser);
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The worker registers after the page's load and takes the open page over as it activates.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
      }
    });
    // The post the share sheet makes, as the manifest's share target describes it.
    await page.evaluate(() => {
      const form = document.createElement('form');
      form.method = 'post';
      form.action = '/share';
      form.enctype = 'multipart/form-data';
      const field = (name: string, value: string) => Object.assign(document.createElement('input'), { type: 'hidden', name, value });
      form.append(field('title', 'Guía de despacho'), field('text', 'Revisen antes del cargue.'));
      const files = Object.assign(document.createElement('input'), { type: 'file', name: 'files', multiple: true });
      const chosen = new DataTransfer();
      chosen.items.add(new File(['%PDF-1.4 guía'], 'guía de despacho.pdf', { type: 'application/pdf' }));
      chosen.items.add(new File(['muelle 3, 7:00'], 'turnos.txt', { type: 'text/plain' }));
      files.files = chosen.files;
      form.append(files);
      document.body.append(form);
      form.submit();
    });
    await page.waitForURL(/\/share\?shared=[0-9a-f-]+$/);

    const items = page.locator('.share-items');
    const shown = async () => {
      await expect.poll(() => items.locator('.file-chip-name').allTextContents()).toEqual(['guía de despacho.pdf', 'turnos.txt']);
      expect(await items.locator('.share-text').textContent()).toBe('Guía de despacho\nRevisen antes del cargue.');
      expect(await items.locator('.small.muted').first().textContent()).toBe('3 elementos');
    };
    await shown();
    // Leaving the page and coming back shows what it read, though the cache gave the share only once.
    const share = new URL(page.url()).pathname + new URL(page.url()).search;
    await go(page, '/');
    await page.locator('.shell .main h1').first().waitFor();
    await go(page, share);
    await shown();
    // The page took the share out of the cache as it read it.
    expect(await page.evaluate(async () => (await (await caches.open('brondix-share')).keys()).length)).toBe(0);

    await page.reload();
    await page.locator('.main .empty').waitFor();
    expect(await page.locator('.main .empty').textContent()).toBe('No llegó nada para compartir.');
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
