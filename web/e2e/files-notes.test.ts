// Personal notes against the double: links, the file limit of a note, tags that post nothing, the
// reload on focus, and the question before a note is deleted.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { layoutPage } from './layout-support';
import { conversationBrowser, ids, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();

async function openNotes(page: Page): Promise<void> {
  await page.goto(new URL('/notas', page.url()).toString());
  await page.locator('.notes-new').waitFor();
}

async function pick(page: Page, count: number, from = 0): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await page.locator('.note-add-files:not([disabled])').click();
  await (await chooser).setFiles(
    Array.from({ length: count }, (_, i) => ({ name: `f${from + i}.txt`, mimeType: 'text/plain', buffer: Buffer.from(`archivo ${from + i}`) })),
  );
}

const editor = (page: Page) => page.locator('.modal .note-editor');

describe('notes', () => {
  it('keeps http and https links once and refuses others', async () => {
    const page = await layoutPage(browserOf());
    await openNotes(page);
    await page.locator('.notes-new').click();
    await page.locator('.note-link').fill('ftp://x.test/a');
    await page.locator('.note-link-add').click();
    await editor(page).locator('[role=alert]', { hasText: 'Escribe un enlace http o https válido.' }).waitFor();
    for (let i = 0; i < 2; i += 1) {
      await page.locator('.note-link').fill('https://x.test/plan');
      await page.locator('.note-link-add').click();
    }
    expect(await page.locator('.note-links a').allTextContents()).toEqual(['https://x.test/plan']);
    await page.context().close();
  });

  it('refuses a pick that would pass 50 files before uploading any of it', async () => {
    const page = await layoutPage(browserOf());
    await openNotes(page);
    await page.locator('.notes-new').click();
    await pick(page, 49);
    await waitFor(async () => (await page.locator('.note-file').count()) === 49, 20_000);
    await service().clearRequests();
    await pick(page, 2, 49);
    await editor(page).locator('[role=alert]', { hasText: 'Una nota admite hasta 50 archivos.' }).waitFor();
    expect(await page.locator('.note-file').count()).toBe(49);
    expect((await service().requests('/api/v1/drive/files')).length).toBe(0);
    await pick(page, 1, 49);
    await waitFor(async () => (await page.locator('.note-file').count()) === 50);
    const [upload] = await service().requests('/api/v1/drive/files');
    expect(new URL(upload!.url, 'http://x').search).toBe('?name=f49.txt');
    await page.context().close();
  });

  it('cannot be saved while a file uploads, and keeps every file once it is up', async () => {
    const page = await layoutPage(browserOf());
    await openNotes(page);
    await page.locator('.notes-new').click();
    await page.locator('.note-title').fill('Muestras');
    const upload = await service().script({ method: 'POST', path: '/api/v1/drive/files*', hold: true });
    await pick(page, 2);
    await service().held(upload.id);
    const save = page.locator('.note-save');
    expect(await save.isDisabled()).toBe(true);
    await service().release(upload.id);
    await waitFor(async () => (await page.locator('.note-file').count()) === 2);
    await page.locator('.note-save:not([disabled])').click();
    await editor(page).waitFor({ state: 'detached' });
    const [saved] = (await service().requests('/api/v1/notes')).filter((r) => r.method === 'POST');
    expect((saved!.body as { fileIds: string[] }).fileIds).toHaveLength(2);
    await page.context().close();
  });

  it('tags a chat and a task without posting there, reloads on focus and asks before deleting', async () => {
    await service().script({
      method: 'GET',
      path: '/api/v1/issues?*',
      times: 20,
      status: 200,
      body: { issues: [{ id: 'task-1', title: 'Revisar contrato', status: 'open', conversationId: ids.convOps }] },
    });
    const page = await layoutPage(browserOf());
    await openNotes(page);
    await page.locator('.notes-new').click();
    await page.locator('.note-title').fill('Viaje');
    await page.locator('.note-pick-chat').selectOption(ids.convOps);
    await page.locator('.note-pick-task option', { hasText: 'Revisar contrato' }).waitFor({ state: 'attached' });
    await page.locator('.note-pick-task').selectOption('task-1');
    expect(await page.locator('.note-tag').allTextContents()).toEqual(['💬 Operaciones ×', '◆ Revisar contrato ×']);
    await service().clearRequests();
    await page.locator('.note-save').click();
    await page.locator('.note-item-title', { hasText: 'Viaje' }).waitFor();
    const sent = (await service().requests('/api/v1/')).filter((r) => r.method !== 'GET');
    expect(sent.map((r) => `${r.method} ${r.url}`)).toEqual(['POST /api/v1/notes']);
    expect((sent[0]!.body as { tags: unknown[] }).tags).toEqual([
      { kind: 'conversation', id: ids.convOps, label: 'Operaciones' },
      { kind: 'issue', id: 'task-1', label: 'Revisar contrato' },
    ]);

    const loads = async () => (await service().requests('/api/v1/notes')).filter((r) => r.method === 'GET').length;
    const before = await loads();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await waitFor(async () => (await loads()) === before + 1);

    await page.locator('.note-open', { hasText: 'Viaje' }).click();
    const asked: string[] = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.accept();
    });
    await page.locator('.note-delete').click();
    await page.locator('.note-item-title').waitFor({ state: 'detached' });
    expect(asked).toEqual(['Eliminar esta nota? Los archivos siguen en Mis archivos.']);
    expect((await service().requests('/api/v1/notes/')).map((r) => r.method)).toEqual(['DELETE']);
    await page.context().close();
  });
});
