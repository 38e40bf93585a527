// The public page of a file link: asked without a session, the file's card, viewing and downloading,
// and the one gone state for a revoked link, an unknown one and no service at all.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, newContext, serviceUrl } from './frame-support';
import { layoutPage } from './layout-support';
import { conversationBrowser, ids, service } from './conversation-support';

const browserOf = conversationBrowser();

async function linkOf(fields: Record<string, unknown>, link: Record<string, unknown> = {}): Promise<string> {
  const stored = (await control('/__test/attachments', { ownerId: ids.ana, conversationId: ids.convOps, ...fields })) as { id: string };
  const made = (await control('/__test/file-links', { attachmentId: stored.id, userId: ids.ana, ...link })) as { token: string };
  return made.token;
}

async function publicPage(token: string, page?: Page): Promise<Page> {
  const shown = page ?? (await (await newContext(browserOf())).newPage());
  await shown.goto(`${serviceUrl()}/archivo/${token}`);
  await shown.locator('.flink-page h1').waitFor();
  return shown;
}

describe('public file page', () => {
  it('asks as the web client with no session, even beside a signed-in one, and shows the card', async () => {
    const token = await linkOf({ name: 'informe.txt', contentType: 'text/plain', size: 2048 }, { expiresAt: '2031-03-09T12:00:00.000Z' });
    const signedIn = await layoutPage(browserOf());
    await service().clearRequests();
    const page = await publicPage(token, signedIn);
    expect(await page.locator('.flink-page h1').textContent()).toBe('Ana Restrepo te compartió este archivo');
    expect(await page.locator('.flink-name').textContent()).toBe('informe.txt');
    expect(await page.locator('.flink-size').textContent()).toBe('2 KB');
    expect(await page.locator('.flink-until').textContent()).toBe('El enlace vence el 9 de marzo.');
    const [asked] = (await service().requests(`/api/v1/file-links/${token}`)).filter((r) => r.method === 'GET');
    expect(asked!.headers['x-brondix-client']).toBe('web');
    expect(asked!.headers.authorization).toBeUndefined();
    expect(asked!.headers.cookie).toBeUndefined();
    expect(await page.locator('.flink-actions a').allTextContents()).toEqual(['Ver archivo', 'Descargar']);
    expect(await page.locator('.flink-actions a', { hasText: 'Ver archivo' }).getAttribute('rel')).toBe('noopener noreferrer');

    const download = page.waitForEvent('download');
    await page.locator('.flink-actions a', { hasText: 'Descargar' }).click();
    expect((await download).suggestedFilename()).toBe('informe.txt');
    expect((await service().requests(`/api/v1/file-links/${token}/file`)).map((r) => r.url)).toEqual([`/api/v1/file-links/${token}/file?download=1`]);
    await page.context().close();
  });

  it('offers no viewing of a file the browser cannot show', async () => {
    const page = await publicPage(await linkOf({ name: 'fotos.zip', contentType: 'application/zip', size: 10 }));
    expect(await page.locator('.flink-actions a').allTextContents()).toEqual(['Descargar']);
    await page.context().close();
  });

  it('shows the gone state for a revoked link, an unknown one and an unreachable service', async () => {
    const revoked = await linkOf({ name: 'a.txt', contentType: 'text/plain', size: 1 }, { revoked: true });
    const context = await newContext(browserOf());
    const page = await context.newPage();
    for (const token of [revoked, 'no-existe']) {
      await publicPage(token, page);
      expect(await page.locator('.flink-page h1').textContent()).toBe('Este enlace ya no está disponible');
    }
    await context.route('**/api/v1/file-links/**', (route) => route.abort('connectionrefused'));
    await publicPage(await linkOf({ name: 'b.txt', contentType: 'text/plain', size: 1 }), page);
    expect(await page.locator('.flink-page h1').textContent()).toBe('Este enlace ya no está disponible');
    await context.close();
  });
});
