// Image copy inside the desktop shell, through the bridge's stand-in on the store harness page: the
// command gets the PNG's bytes, and its refusal (a plain text) shows the generic failure.
import { describe, expect, it } from 'vitest';
import { PNG, storeAttachment } from './attachments-support';
import { withBrowser, browser } from './support/browser';
import { signInClean } from './support/features';
import { openHarness } from './support/harness';
import { people } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const CONV = '0d000000-0000-4000-8000-000000000002';
withBrowser();

async function copyInShell(failing: boolean) {
  const context = await browser.newContext({ locale: 'es-CO' });
  const { page } = await openHarness(browser, serviceUrl, { context, query: failing ? { shell: '1', failing: 'copy_image' } : { shell: '1' } });
  await signInClean(page, serviceUrl);
  const image = await storeAttachment(serviceUrl, { ownerId: people.bruno.id, conversationId: CONV, name: 'foto.png', contentType: 'image/png', base64: PNG, width: 4, height: 4 });
  await page.evaluate((a) => window.harness!.showAttachments([a as never]).then(() => undefined), image);
  await page.locator('.harness-attachments .att-tile img').waitFor();
  await page.locator('.harness-attachments .att-tile').click({ button: 'right' });
  await page.locator('.ctx-menu .ctx-item', { hasText: 'Copiar imagen' }).click();
  return { context, page };
}

describe('image copy in the shell', () => {
  it('hands the PNG to copy_image as its bytes', async () => {
    const { context, page } = await copyInShell(false);
    await page.locator('.toast').first().waitFor();
    expect(await page.locator('.toast .grow').allTextContents()).toEqual(['Imagen copiada']);
    const copied = await page.evaluate(() => window.harness!.shell!.clipboard);
    expect(Buffer.from(copied!).toString('base64')).toBe(PNG);
    await context.close();
  });

  it('shows "No se pudo copiar la imagen" when the shell refuses', async () => {
    const { context, page } = await copyInShell(true);
    await page.locator('.toast', { hasText: 'No se pudo copiar la imagen' }).waitFor();
    expect(await page.evaluate(() => window.harness!.shell!.calls.filter((c) => c.cmd === 'copy_image').length)).toBe(1);
    await context.close();
  });
});
