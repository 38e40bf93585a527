// Opening a conversation with unread messages: older pages come in until the first unread is held,
// the divider sits at the top above it, and only then is anything marked read.
import { describe, expect, it } from 'vitest';
import { conversationBrowser, ids, list, listState, openAt, postedReads, rowInList, seed, seedCount, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;

describe('catching up', () => {
  it('loads older pages until seq 96, puts the divider above it at the top, and marks read only from there; End reads to 150', async () => {
    await seedCount(conv, 150, 95);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(`#msg-${conv}-96`);
    await waitFor(async () => ((await rowInList(page, `#new-${conv}`))?.top ?? 99) < 2);
    const divider = await rowInList(page, `#new-${conv}`);
    const first = await rowInList(page, `#msg-${conv}-96`);
    expect(Math.abs(divider!.top)).toBeLessThan(2);
    expect(Math.abs(first!.top - divider!.bottom)).toBeLessThan(12);
    expect(await page.locator(`.conv-row:has(#new-${conv}) + .conv-row #msg-${conv}-96`).count()).toBe(1);
    const gets = (await service().requests(`/api/v1/conversations/${conv}/messages`)).map((r) => r.url);
    expect(gets.some((u) => u.includes('before=101'))).toBe(true);

    await waitFor(async () => (await postedReads(conv)).length > 0);
    const early = await postedReads(conv);
    expect(early[0]).toBeGreaterThanOrEqual(96);
    expect(early[0]).toBeLessThan(150);

    await list(page).focus();
    await page.keyboard.press('End');
    await waitFor(async () => (await postedReads(conv)).at(-1) === 150);
    const reads = await postedReads(conv);
    expect(reads).toEqual([...reads].sort((a, b) => a - b));
    expect((await listState(page)).distance).toBeLessThan(2);
    await page.context().close();
  });

  it('says the unread messages could not all be found over a hole, marks nothing, and looks again with a forced reload', async () => {
    await seed(conv, { messages: Array.from({ length: 10 }, (_, i) => ({ authorId: ids.bruno, body: `m${i + 1}` })), missing: [9], reads: { [ids.ana]: 8 } });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const failure = page.locator('.conv-line', { hasText: 'No se pudo encontrar todo lo pendiente. No se ha marcado como leído.' });
    await failure.waitFor();
    await service().clearRequests();
    await failure.locator('button', { hasText: 'Buscar de nuevo' }).click();
    await waitFor(async () => (await service().requests(`/api/v1/conversations/${conv}/messages`)).length > 0);
    expect((await service().requests(`/api/v1/conversations/${conv}/messages`)).map((r) => r.url)).toEqual([`/api/v1/conversations/${conv}/messages?limit=50`]);
    await failure.waitFor();
    await page.waitForTimeout(600);
    expect(await postedReads(conv)).toEqual([]);
    await page.context().close();
  });
});
