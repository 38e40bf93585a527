// The drive screen against the double: scopes from the address, privacy, rights, search, uploads by
// drop, the move dialog, and a folder deleted elsewhere.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { layoutPage, overrideBootstrap } from './layout-support';
import { conversationBrowser, ids, service, waitFor } from './conversation-support';
import { toastsSeen, watchToasts } from './support/toasts';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const wsAndes = '0c000000-0000-4000-8000-000000000001';
const BRUNO = { email: 'bruno@andes.test', password: 'clave-segura-2026' };

const folder = (fields: Record<string, unknown>) => control('/__test/drive/folders', { userId: ids.ana, conversationId: conv, ...fields }) as Promise<{ id: string }>;
const file = (fields: Record<string, unknown>) => control('/__test/drive/files', { userId: ids.ana, conversationId: conv, contentType: 'text/plain', size: 10, ...fields }) as Promise<{ id: string }>;

async function openDrive(page: Page, query = ''): Promise<void> {
  await page.goto(new URL(`/archivos${query}`, page.url()).toString());
  await page.locator('.drive-listing').waitFor();
}

const rowOf = (page: Page, name: string) => page.locator('.drive-row', { has: page.locator(`.drive-name:text-is("${name}")`) });

async function menuOf(page: Page, name: string): Promise<{ label: string; disabled: boolean }[]> {
  await rowOf(page, name).locator('.drive-row-menu').click();
  const items = page.locator('.ctx-menu .ctx-item');
  await items.first().waitFor();
  const shown = await items.evaluateAll((nodes) => nodes.map((n) => ({ label: n.querySelector('.grow')!.textContent!, disabled: (n as HTMLButtonElement).disabled })));
  await page.keyboard.press('Escape');
  return shown;
}

function dropOnListing(page: Page, files: { name: string; size: number }[]): Promise<void> {
  return page.evaluate((specs) => {
    const transfer = new DataTransfer();
    for (const spec of specs) transfer.items.add(new File([new Uint8Array(spec.size)], spec.name, { type: 'text/plain' }));
    const listing = document.querySelector('.drive-listing')!;
    listing.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    listing.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, files);
}

describe('drive', () => {
  it('opens the chat named in the address under its heading, and searches the whole scope with paths', async () => {
    const a = await folder({ name: 'Contratos' });
    const b = await folder({ name: '2026', parentId: a.id });
    await file({ name: 'informe.txt', folderId: b.id });
    await file({ name: 'informe final.txt' });
    await file({ name: 'otro.txt' });
    const page = await layoutPage(browserOf());
    await openDrive(page, `?conversationId=${conv}`);
    await page.locator('.drive-tree-row.on', { hasText: 'Operaciones' }).waitFor();
    expect(await page.locator('.drive-tree-heading').allTextContents()).toEqual(['Espacios', 'Grupos y chats']);
    expect(await page.locator('.drive-crumbs li').allTextContents()).toEqual(['Operaciones']);
    await page.locator('.drive-name', { hasText: 'otro.txt' }).waitFor();

    await page.locator('.drive-search').fill('INFORME');
    await waitFor(async () => (await page.locator('.drive-row').count()) === 2);
    const metas = await page.locator('.drive-row .drive-meta').allTextContents();
    expect(metas.map((m) => m.slice(m.lastIndexOf(' · ') + 3))).toEqual(['Contratos › 2026', 'Operaciones']);
    await page.locator('.drive-search').fill('');
    await waitFor(async () => (await page.locator('.drive-row').count()) === 3);
    await page.context().close();
  });

  it('opens a file in a window made within the click, without opener, at the address handed out', async () => {
    await control('/__test/drive/files', { userId: ids.ana, name: 'leeme.txt', contentType: 'text/plain', base64: Buffer.from('hola drive').toString('base64') });
    const page = await layoutPage(browserOf());
    await openDrive(page);
    const popup = page.waitForEvent('popup');
    await rowOf(page, 'leeme.txt').locator('.drive-row-main').click();
    const opened = await popup;
    await opened.waitForURL(/\/api\/v1\/drive\/open\//);
    expect(await opened.locator('body').textContent()).toBe('hola drive');
    expect(await opened.evaluate(() => window.opener)).toBeNull();
    await page.context().close();
  });

  it('keeps personal files private and offers no privacy switch there', async () => {
    await control('/__test/drive/files', { userId: ids.ana, name: 'mio.txt', size: 5 });
    const page = await layoutPage(browserOf());
    await openDrive(page);
    await rowOf(page, 'mio.txt').waitFor();
    const select = page.locator('select.drive-privacy');
    expect(await select.isDisabled()).toBe(true);
    expect(await select.inputValue()).toBe('private');
    expect((await menuOf(page, 'mio.txt')).map((i) => i.label)).toEqual(['Descargar', 'Cambiar nombre', 'Mover', 'Eliminar']);
    expect(await rowOf(page, 'mio.txt').locator('.drive-meta').textContent()).toMatch(/^🔒 Privado · 5 B · Ana Restrepo · /);
    await page.context().close();
  });

  it("lets a member without rights change only their own items, and a read-only chat upload nothing", async () => {
    await file({ userId: ids.ana, workspaceId: wsAndes, conversationId: undefined, name: 'de-ana.txt', visibility: 'shared' });
    await file({ userId: ids.bruno, workspaceId: wsAndes, conversationId: undefined, name: 'de-bruno.txt', visibility: 'shared' });
    const page = await layoutPage(browserOf(), { who: BRUNO });
    await openDrive(page, `?workspaceId=${wsAndes}`);
    await rowOf(page, 'de-ana.txt').waitFor();
    const disabled = async (name: string) => Object.fromEntries((await menuOf(page, name)).map((i) => [i.label, i.disabled]));
    expect(await disabled('de-ana.txt')).toMatchObject({ 'Cambiar nombre': true, Mover: true, Eliminar: true, 'Hacer privado': true });
    expect(await disabled('de-bruno.txt')).toMatchObject({ 'Cambiar nombre': false, Mover: false, Eliminar: false, 'Hacer privado': false });
    await page.context().close();

    await overrideBootstrap({ conversations: { [conv]: { canPost: false } } });
    const reader = await layoutPage(browserOf());
    await openDrive(reader, `?conversationId=${conv}`);
    await reader.locator('.drive-no-upload', { hasText: 'Tienes acceso de lectura a esta conversación.' }).waitFor();
    for (const tool of ['.drive-upload', '.drive-new-folder', '.drive-create']) expect(await reader.locator(tool).isDisabled()).toBe(true);
    await reader.context().close();
  });

  it('uploads dropped files one by one, leaving out the heavy one, and goes on after a failure', async () => {
    const page = await layoutPage(browserOf());
    await openDrive(page, `?conversationId=${conv}`);
    await page.locator('.drive-tree-row.on', { hasText: 'Operaciones' }).waitFor();
    await page.locator('.drive-upload:not([disabled])').waitFor();
    await service().clearRequests();
    // The warning shows at the drop and may be gone when the uploads end, so toasts are read as they come.
    await watchToasts(page);
    await dropOnListing(page, [
      { name: 'uno.txt', size: 10 },
      { name: 'pesado.bin', size: 30_000_000 },
      { name: 'dos.txt', size: 20 },
    ]);
    await waitFor(async () => (await toastsSeen(page)).includes('Archivos subidos: 2'));
    expect(await toastsSeen(page)).toEqual(['Algunos archivos pesan más de 25 MB y no se subieron.', 'Archivos subidos: 2']);
    const posts = (await service().requests('/api/v1/drive/files')).filter((r) => r.method === 'POST');
    expect(posts.map((r) => new URL(r.url, 'http://x').searchParams.get('name'))).toEqual(['uno.txt', 'dos.txt']);
    expect(posts.map((r) => new URL(r.url, 'http://x').searchParams.get('conversationId'))).toEqual([conv, conv]);
    await rowOf(page, 'dos.txt').waitFor();

    await service().script({ method: 'POST', path: '/api/v1/drive/files', times: 1, status: 500, error: { code: 'internal', message: 'Disco lleno' } });
    await dropOnListing(page, [
      { name: 'tres.txt', size: 3 },
      { name: 'cuatro.txt', size: 4 },
    ]);
    await waitFor(async () => (await toastsSeen(page)).includes('Archivos subidos: 1'));
    expect((await toastsSeen(page)).slice(2)).toEqual(['tres.txt: Disco lleno', 'Archivos subidos: 1']);
    await rowOf(page, 'cuatro.txt').waitFor();
    await page.context().close();
  });

  it('moves a folder nowhere inside itself, and returns to the root when the open folder goes away elsewhere', async () => {
    const a = await folder({ name: 'Alfa' });
    await folder({ name: 'Beta', parentId: a.id });
    await folder({ name: 'Gamma' });
    const page = await layoutPage(browserOf());
    await openDrive(page, `?conversationId=${conv}`);
    await rowOf(page, 'Alfa').locator('.drive-row-menu').click();
    await page.locator('.ctx-item', { hasText: 'Mover' }).click();
    const dialog = page.locator('.modal', { hasText: 'Mover «Alfa»' });
    await dialog.waitFor();
    expect(await dialog.locator('.drive-move-target').allTextContents()).toEqual(['Operaciones', '📁 Gamma']);
    expect(await dialog.locator('.drive-move-here').isDisabled()).toBe(true);
    await dialog.locator('.drive-move-target', { hasText: 'Gamma' }).click();
    await dialog.locator('.drive-move-here:not([disabled])').click();
    await page.locator('.toast', { hasText: 'Movido' }).waitFor();
    await waitFor(async () => (await rowOf(page, 'Alfa').count()) === 0);

    await rowOf(page, 'Gamma').locator('.drive-row-main').click();
    await rowOf(page, 'Alfa').locator('.drive-row-main').click();
    await rowOf(page, 'Beta').waitFor();
    expect(await page.locator('.drive-crumbs li').allTextContents()).toEqual(['Operaciones', 'Gamma', 'Alfa']);
    await service().clearRequests();
    await control(`/__test/drive/folders/${a.id}`, undefined, 'DELETE');
    await waitFor(async () => (await page.locator('.drive-crumbs li').allTextContents()).join('|') === 'Operaciones');
    await rowOf(page, 'Gamma').waitFor();
    const reloads = (await service().requests('/api/v1/drive/tree')).map((r) => r.url).sort();
    expect(reloads).toEqual(['/api/v1/drive/tree', `/api/v1/drive/tree?conversationId=${conv}`]);
    await page.context().close();
  });
});
