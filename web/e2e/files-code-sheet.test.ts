// The text sheet of conversation files: languages, refusals, editing and sending back, and the HTML preview.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { overrideBootstrap } from './layout-support';
import { conversationBrowser, ids, openAt, seed, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;

const base64 = (text: string | Buffer) => (typeof text === 'string' ? Buffer.from(text, 'utf8') : text).toString('base64');

async function fileMessage(files: { name: string; contentType: string; body: string | Buffer }[]): Promise<void> {
  const stored = await Promise.all(
    files.map((f) => control('/__test/attachments', { ownerId: ids.bruno, conversationId: conv, name: f.name, contentType: f.contentType, base64: base64(f.body) }) as Promise<{ id: string }>),
  );
  await seed(conv, { messages: [{ authorId: ids.bruno, body: 'archivos', attachmentIds: stored.map((a) => a.id) }] });
}

async function openSheet(page: Page, name: string): Promise<void> {
  await page.locator(`.att-file:has(.file-chip-name:text-is("${name}")) .att-code`).first().click();
  await page.locator('.code-sheet').waitFor();
}

const sheet = (page: Page) => page.locator('.code-sheet');

async function closeSheet(page: Page): Promise<void> {
  await page.keyboard.press('Escape');
  await sheet(page).waitFor({ state: 'detached' });
}

describe('code sheet', () => {
  it('names the language, numbers the lines, wraps prose and colours code', async () => {
    await fileMessage([
      { name: '.env', contentType: '', body: 'A=1\nB=2\n' },
      { name: 'Dockerfile', contentType: 'application/octet-stream', body: 'FROM debian:12\nRUN apt-get update\n' },
      { name: 'notes.md', contentType: 'text/markdown', body: '# Título\n\ntexto' },
      { name: 'app.py', contentType: 'text/x-python', body: 'def main():\n    return 1\n' },
    ]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    const cases: [string, string, boolean][] = [
      ['.env', 'Texto · 3 líneas', false],
      ['Dockerfile', 'Dockerfile · 3 líneas', false],
      ['notes.md', 'Markdown · 3 líneas', true],
      ['app.py', 'Python · 3 líneas', false],
    ];
    for (const [name, details, wrapped] of cases) {
      await openSheet(page, name);
      await page.locator('.code-sheet .cm-lineNumbers .cm-gutterElement', { hasText: '2' }).first().waitFor();
      expect((await page.locator('.code-sheet-details').textContent())!.startsWith(details)).toBe(true);
      expect(await page.locator('.code-sheet-wrap').getAttribute('aria-pressed')).toBe(String(wrapped));
      expect(await page.locator('.code-sheet .cm-content').getAttribute('aria-label')).toBe(name);
      if (name === 'app.py') await page.locator('.code-sheet .cm-content .tok-keyword', { hasText: 'def' }).waitFor();
      await closeSheet(page);
    }
    await page.context().close();
  });

  it('refuses bytes that are not text and still downloads them', async () => {
    const bytes = Buffer.alloc(4_000_000, 0x61);
    bytes[100] = 0;
    await fileMessage([{ name: 'volcado.log', contentType: 'text/plain', body: bytes }]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await openSheet(page, 'volcado.log');
    await page.locator('.code-sheet-error', { hasText: 'Este archivo no parece de texto. Descárgalo para abrirlo.' }).waitFor();
    const download = page.waitForEvent('download');
    await page.locator('.code-sheet-download').click();
    expect((await download).suggestedFilename()).toBe('volcado.log');
    await page.context().close();
  });

  it('asks before dropping edits, sends the edited version to the chat and gives the focus back', async () => {
    await fileMessage([{ name: 'app.py', contentType: 'text/x-python', body: 'print(1)\n' }]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    const opener = page.locator(`#msg-${conv}-1 .att-code`);
    await openSheet(page, 'app.py');
    await page.locator('.code-sheet-edit').click();
    expect(await page.locator('.code-sheet-edit').textContent()).toBe('✎ Editando');
    await page.keyboard.type('# cambio');
    await page.locator('.code-sheet-name', { hasText: '●' }).waitFor();

    const asked: string[] = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.dismiss();
    });
    await page.keyboard.press('Escape');
    await waitFor(async () => asked.length === 1);
    expect(asked).toEqual(['¿Descartar los cambios?']);
    expect(await sheet(page).count()).toBe(1);

    await service().script({ method: 'POST', path: `/api/v1/conversations/${conv}/attachments`, times: 1, status: 500, error: { code: 'internal', message: 'Falla' } });
    await page.locator('.code-sheet-send').click();
    await page.locator('.toast', { hasText: 'Falla' }).waitFor();
    expect(await page.locator('.code-sheet-name').textContent()).toBe('app.py ●');

    await page.locator('.code-sheet-send').click();
    await page.locator('.toast', { hasText: 'Versión editada enviada al chat' }).waitFor();
    await page.locator('.code-sheet-name', { hasText: '●' }).waitFor({ state: 'detached' });
    const uploads = (await service().requests(`/api/v1/conversations/${conv}/attachments`)).filter((r) => r.status === 200);
    expect(uploads.map((r) => decodeURIComponent(r.headers['x-file-name']))).toEqual(['app.py']);
    await page.locator('.msg:has(.msg-body:empty), .msg').filter({ has: page.locator('.file-chip-name', { hasText: 'app.py' }) }).nth(1).waitFor();

    await closeSheet(page);
    expect(asked).toHaveLength(1);
    await waitFor(async () => opener.evaluate((el) => el === document.activeElement));
    await page.context().close();
  });

  it('offers no sending where the user may not post', async () => {
    await overrideBootstrap({ conversations: { [conv]: { canPost: false } } });
    await fileMessage([{ name: 'app.py', contentType: 'text/x-python', body: 'print(1)\n' }]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await openSheet(page, 'app.py');
    await page.locator('.code-sheet-edit').click();
    await page.keyboard.type('x');
    await page.locator('.code-sheet-name', { hasText: '●' }).waitFor();
    expect(await page.locator('.code-sheet-send').count()).toBe(0);
    await page.context().close();
  });

  it('shows an HTML file as a page that runs no script and sends no form, and its code beside', async () => {
    const html =
      '<h1 id="t">Hola</h1><script>window.parent.__ran = true; window.__ran = true;</script>' +
      `<form id="f" method="post" action="/api/v1/formulario"><button>Enviar</button></form><script>document.getElementById('f').submit()</script>`;
    await fileMessage([{ name: 'pagina.html', contentType: 'text/html', body: html }]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await openSheet(page, 'pagina.html');
    const frame = page.frameLocator('.code-sheet-preview');
    await frame.locator('#t', { hasText: 'Hola' }).waitFor();
    await frame.locator('#f button').click();
    expect(await page.evaluate(() => (window as { __ran?: boolean }).__ran ?? false)).toBe(false);
    expect(await page.locator('.code-sheet-preview').getAttribute('sandbox')).toBe('');
    expect(await service().requests('/api/v1/formulario')).toEqual([]);

    await page.locator('.code-sheet-mode', { hasText: '</> Código' }).click();
    await page.locator('.code-sheet .cm-content', { hasText: '<h1 id="t">Hola</h1>' }).waitFor();
    await page.locator('.code-sheet-edit').click();
    await page.keyboard.press('Control+Home');
    await page.keyboard.type('<p id="nuevo">Cambio</p>');
    await page.locator('.code-sheet-mode', { hasText: '👁 Vista' }).click();
    await frame.locator('#nuevo', { hasText: 'Cambio' }).waitFor();
    await page.context().close();
  });
});
