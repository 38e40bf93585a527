// The search inside a conversation: the shortcut, the short query, the author filter, folded matches
// and the browser's custom highlights, moving between results and paging, narrow windows and failures.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { storeAttachment } from './attachments-support';
import { serviceUrl } from './frame-support';
import { conv, ids, messagesBrowser, openSeeded, requestsTo, row, service, type SeedMessage } from './messages-support';
import { openChatOptions } from './head-support';

const browserOf = messagesBrowser();
const input = (page: Page) => page.locator('.chat-search input');
const counter = (page: Page) => page.locator('.chat-search-counter');
const searchPath = `/api/v1/conversations/${conv}/search`;

/** The texts of a highlight's ranges and the data-mid of the row each stands in. */
const highlight = (page: Page, name: string) =>
  page.evaluate((key) => {
    const h = (CSS as unknown as { highlights: Map<string, Set<Range>> }).highlights.get(key);
    return h ? [...h].map((r) => ({ text: r.toString(), row: (r.startContainer.parentElement?.closest('[data-seq]') as HTMLElement | null)?.dataset.seq ?? null, offset: r.startOffset })) : null;
  }, name);

const filler = (n: number): SeedMessage[] => Array.from({ length: n }, (_, i) => ({ body: `hola ${i + 1}` }));

async function searchFor(page: Page, text: string) {
  await input(page).fill(text);
}

describe('the search inside a chat', () => {
  it('opens with Ctrl+F, asks for two letters, sends a from: filter as typed and highlights only the words, folded', async () => {
    const page = await openSeeded(browserOf(), [
      { body: 'el precio de la canción' },
      { authorId: ids.ana, body: 'precio nuevo de Ana' },
      ...filler(6),
    ]);
    await page.locator('.conv-list').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('Control+f');
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.chat-search') !== null && document.activeElement?.tagName === 'INPUT')).toBe(true);

    await page.keyboard.type('a');
    await expect.poll(() => counter(page).textContent()).toBe('Escribe al menos 2 letras');

    await searchFor(page, 'from:Ana precio');
    await expect.poll(() => counter(page).textContent()).toBe('1 de 1');
    const sent = (await requestsTo('GET', searchPath)).map((r) => new URL(r.url, 'http://x').searchParams.get('q'));
    expect(sent).toEqual(['from:Ana precio']);
    // The first result is the one jumped to, and its words are the current highlight.
    await page.locator(`${row(2)}.is-highlight`).waitFor();
    await expect.poll(() => highlight(page, 'chat-search-current')).toEqual([{ text: 'precio', row: '2', offset: 0 }]);
    expect(await highlight(page, 'chat-search')).toEqual([{ text: 'precio', row: '1', offset: 3 }]);

    await searchFor(page, 'a');
    await expect.poll(() => counter(page).textContent()).toBe('Escribe al menos 2 letras');
    expect(await highlight(page, 'chat-search')).toBeNull();
    expect(await page.locator('.chat-search-list').count()).toBe(0);

    await searchFor(page, 'cancion');
    await expect.poll(() => highlight(page, 'chat-search-current')).toEqual([{ text: 'canción', row: '1', offset: 16 }]);
    expect(await page.locator('.chat-search-snippet mark').allTextContents()).toEqual(['canción']);

    await page.keyboard.press('Escape');
    await page.locator('.chat-search').waitFor({ state: 'detached' });
    expect(await highlight(page, 'chat-search-current')).toBeNull();
    await page.context().close();
  });

  it('goes older with ↑ and Enter, newer with ↓, and fetches the page before the last result near the end', async () => {
    const page = await openSeeded(browserOf(), Array.from({ length: 70 }, (_, i) => ({ body: `precio ${i + 1}` })));
    await (await openChatOptions(page)).locator('.conv-search').click();
    await searchFor(page, 'precio');
    await expect.poll(() => counter(page).textContent()).toBe('1 de 30+');
    await page.locator(`${row(70)}.is-highlight`).waitFor();
    const at = async (i: number, seq: number) => {
      await expect.poll(() => counter(page).textContent()).toBe(`${i} de 30+`);
      await expect.poll(() => highlight(page, 'chat-search-current')).toEqual([{ text: 'precio', row: String(seq), offset: 0 }]);
    };
    await page.keyboard.press('ArrowUp');
    await at(2, 69);
    await page.keyboard.press('Enter');
    await at(3, 68);
    await page.keyboard.press('ArrowDown');
    await at(2, 69);
    await page.keyboard.press('Shift+Enter');
    await at(3, 68);
    expect(await page.locator('.chat-search-next').isDisabled()).toBe(false);

    // Result 29 of 30 is one of the last two loaded: the next page is asked before the 30th's seq.
    for (let i = 4; i <= 29; i++) {
      await page.keyboard.press('ArrowUp');
      await expect.poll(() => counter(page).textContent()).toMatch(new RegExp(`^${i} de `));
    }
    await expect.poll(() => counter(page).textContent()).toBe('29 de 60+');
    const pages = (await requestsTo('GET', searchPath)).map((r) => new URL(r.url, 'http://x').searchParams.get('before'));
    expect(pages).toEqual([null, '41']);
    await page.context().close();
  });

  it('hides the result list and its toggle at 800 px and shows the bar as a sheet at the bottom; at 1280 px lists attachment and voice matches, and "≡" folds the list', async () => {
    const messages = Array.from({ length: 5 }, (_, i) => ({ body: `precio ${i + 1}` }));
    const narrow = await openSeeded(browserOf(), messages, { width: 800 });
    await narrow.locator('.conv-list').click({ position: { x: 5, y: 5 } });
    await narrow.keyboard.press('Control+f');
    await searchFor(narrow, 'precio');
    await expect.poll(() => counter(narrow).textContent()).toBe('1 de 5');
    expect(await narrow.locator('.chat-search-list').isVisible()).toBe(false);
    expect(await narrow.locator('.chat-search-toggle').isVisible()).toBe(false);
    const [bar, composer] = await Promise.all([narrow.locator('.chat-search').boundingBox(), narrow.locator('.composer').boundingBox()]);
    expect(bar!.y).toBeGreaterThan(composer!.y);
    await narrow.context().close();

    const file = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'precio-final.pdf', contentType: 'application/pdf', base64: 'JVBERi0=' });
    const voice = await storeAttachment(serviceUrl(), { conversationId: conv, name: 'nota.webm', contentType: 'audio/webm', kind: 'voice', transcript: { status: 'done', text: 'sube el precio' } });
    const wide = await openSeeded(browserOf(), [...messages, { body: 'adjunto', attachmentIds: [file.id] }, { body: '', attachmentIds: [voice.id] }]);
    await (await openChatOptions(wide)).locator('.conv-search').click();
    await searchFor(wide, 'precio');
    await wide.locator('.chat-search-list li').first().waitFor();
    expect(await wide.locator('.chat-search-list .chat-search-entry').count()).toBe(7);
    expect(await wide.locator('.chat-search-snippet').evaluateAll((list) => list.slice(0, 2).map((el) => el.textContent))).toEqual([
      'En nota de voz · sube el precio',
      'En adjunto · precio-final.pdf',
    ]);
    await wide.locator('.chat-search-entry').nth(2).click();
    await expect.poll(() => counter(wide).textContent()).toBe('3 de 7');
    await wide.locator('.chat-search-toggle').click();
    expect(await wide.locator('.chat-search-list').count()).toBe(0);
    await wide.locator('.chat-search-toggle').click();
    await wide.locator('.chat-search-entry').nth(5).click();
    await expect.poll(() => counter(wide).textContent()).toBe('6 de 7');
    await wide.locator(`${row(2)}.is-highlight`).waitFor();
    await wide.context().close();
  });

  it('shows a failed search in the counter and keeps an aborted one silent', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'precio uno' }, { body: 'precio dos' }]);
    await (await openChatOptions(page)).locator('.conv-search').click();
    await service().script({ method: 'GET', path: `${searchPath}*`, status: 500, error: { code: 'internal', message: 'La búsqueda falló' } });
    await searchFor(page, 'precio');
    await expect.poll(() => counter(page).textContent()).toBe('La búsqueda falló');

    const held = await service().script({ method: 'GET', path: `${searchPath}*`, hold: true });
    await searchFor(page, 'prec');
    await service().held(held.id);
    await searchFor(page, 'precio dos');
    await service().release(held.id);
    await expect.poll(() => counter(page).textContent()).toBe('1 de 1');
    await expect.poll(async () => (await requestsTo('GET', searchPath)).filter((r) => r.status !== undefined).length).toBe(3);
    expect(await counter(page).textContent()).toBe('1 de 1');
    await page.context().close();
  });
});
