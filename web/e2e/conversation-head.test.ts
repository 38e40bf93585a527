// A conversation's head in the browser: the text size by Ctrl+wheel and its buttons, the head of a
// muted chat, of a grid pane and of a side chat beside its parent, back on a narrow window, and the
// line under the head.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { asAna, openChat } from './composer-support';
import { waitForPath } from './frame-support';
import { gridBrowser, gridPage } from './grid-support';
import { openChatOptions, openOptionsPanel } from './head-support';
import { stopClockSoon } from './support/clock';
import { ids, layoutPage, overrideBootstrap } from './layout-support';
import { row, seedMessages, stored } from './messages-support';
import { socketConnected } from './support/socket';

const browserOf = gridBrowser();
const conv = ids.convOps;
const ZOOM_KEY = 'tolmur:conv-zoom';
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;

const storedZoom = (page: Page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null') as Record<string, number> | null, ZOOM_KEY);
const shownZoom = (page: Page, scope = '.conv-main') => page.locator(scope).first().evaluate((el) => getComputedStyle(el).zoom);

async function seededChat(count = 40): Promise<Page> {
  await seedMessages(Array.from({ length: count }, (_, i) => ({ body: `Mensaje ${i + 1}` })));
  const page = await openChat(browserOf(), conv);
  await page.locator(row(count)).waitFor();
  return page;
}

/** Real wheel input over the message list with Ctrl held. */
async function ctrlWheel(page: Page, deltaY: number, times: number, over = '.conv-list') {
  const box = (await page.locator(over).first().boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.keyboard.down('Control');
  for (let i = 0; i < times; i++) await page.mouse.wheel(0, deltaY);
  await page.keyboard.up('Control');
}

describe('the text size of a conversation', () => {
  it('grows by Ctrl+wheel up to 1.6 without scrolling, survives a reload and resets to no entry', async () => {
    const page = await seededChat(300);
    await ctrlWheel(page, -100, 7);
    await expect.poll(() => storedZoom(page)).toEqual({ [conv]: 1.6 });
    expect(await shownZoom(page)).toBe('1.6');
    // 700 px of wheel moved neither the list off its bottom nor the page.
    expect(await page.locator('.conv-list').evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight)).toBeLessThan(2);
    expect(await page.evaluate(() => [window.scrollY, document.scrollingElement?.scrollTop ?? 0])).toEqual([0, 0]);

    await page.reload();
    await page.locator(row(300)).waitFor();
    expect(await shownZoom(page)).toBe('1.6');
    const options = await openChatOptions(page);
    expect(await options.locator('.zoom-in').isDisabled()).toBe(true);
    expect(await options.locator('.zoom-reset').textContent()).toBe('↺ Tamaño normal · 160%');
    await options.locator('.zoom-out').click();
    await expect.poll(() => storedZoom(page)).toEqual({ [conv]: 1.5 });
    await options.locator('.zoom-reset').click();
    await expect.poll(() => storedZoom(page)).toEqual({});
    expect(await shownZoom(page)).toBe('1');
    await page.context().close();
  });

  it('stays at 1 in a side chat beside its parent, which shows open-full and close but no size, customise or details', async () => {
    const page = await seededChat();
    const [first] = await stored(conv);
    // The side chat made elsewhere reaches the page on its socket: it must be connected to hear it.
    await socketConnected(page);
    const side = (await asAna('POST', `/api/v1/conversations/${conv}/side`, { messageId: first.id, userIds: [ids.bruno] })) as { id: string };
    await ctrlWheel(page, -100, 2);
    await expect.poll(() => storedZoom(page)).toEqual({ [conv]: 1.2 });
    // The chat opens at its newest message; the first one is drawn once the list is scrolled up to it.
    await page.locator('.conv-list').first().evaluate((list) => list.scrollTo(0, 0));
    await page.locator(`${row(1)} .side-chip`).click();
    const embedded = '.side-panel .conv.is-embedded';
    await page.locator(`${embedded} .conv-head`).waitFor();
    await ctrlWheel(page, -100, 3, `${embedded} .conv-main`);
    expect(await storedZoom(page)).toEqual({ [conv]: 1.2 });
    expect(await shownZoom(page, `${embedded} .conv-main`)).toBe('1');
    expect(await page.locator(`${embedded} .conv-head .conv-open-full`).isVisible()).toBe(true);
    expect(await page.locator(`${embedded} .conv-head .conv-close-side`).isVisible()).toBe(true);
    const options = await openChatOptions(page, embedded);
    expect(await options.locator('.head-zoom, .head-customize, .conv-details-toggle').count()).toBe(0);
    expect(await page.locator(`${embedded} .conv-strip`).count()).toBe(0);
    await page.keyboard.press('Escape');
    await page.locator(`${embedded} .conv-open-full`).click();
    await waitForPath(page, `/c/${side.id}`);
    await page.context().close();
  });
});

describe('the head of a muted conversation', () => {
  it('shows 🔕 by the title with only unmuting in its menu, and drops it when the mute ends', async () => {
    const at = Date.parse('2026-12-16T09:00:00.000Z');
    await overrideBootstrap({ conversations: { [conv]: { mutedUntil: new Date(at + 600_000).toISOString() } } });
    const page = await layoutPage(browserOf(), { prepare: (context) => context.clock.install({ time: at }) });
    await page.locator(`.side-conv[href="/c/${conv}"]`).first().click();
    const muted = page.locator('.conv-head .conv-title-line .conv-muted');
    await muted.waitFor();
    await stopClockSoon(page);
    expect(await muted.getAttribute('title')).toMatch(/^Silenciado hasta las .+ · Reactivar avisos$/);
    await muted.click();
    // The stopped clock stops the page's animation frames too: the checks poll from here.
    await expect.poll(() => page.locator('.ctx-menu .ctx-item').allTextContents()).toEqual([expect.stringContaining('Reactivar avisos')]);
    await page.keyboard.press('Escape');
    await page.clock.runFor(600_000);
    await expect.poll(() => muted.count()).toBe(0);
    await page.context().close();
  });
});

describe('the head of a grid pane', () => {
  it('puts the tint where the details toggle stands and offers expand beside the other pane controls', async () => {
    const [a, b] = [ids.convOps, ids.convPuerto];
    const page = await gridPage(browserOf(), `/c/${a}`, { 'tolmur:split': [a, b] });
    await page.locator(`${cell(b)} .conv-head`).waitFor();
    for (const key of [a, b]) {
      const head = page.locator(`${cell(key)} .conv-head`);
      for (const control of ['.pane-size-control', '.pane-pin-control', '.pane-collapse', '.pane-only', '.pane-close']) expect(await head.locator(control).count(), control).toBe(1);
      expect(await head.locator('button[aria-label="Color de este cuadrito"]').count()).toBe(0);
    }
    const options = await openChatOptions(page, cell(b));
    expect(await options.locator('.conv-details-toggle').count()).toBe(0);
    await options.locator('.head-tint').click();
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Cielo' }).click();
    await expect.poll(() => page.locator(cell(b)).getAttribute('data-tint')).toBe('sky');
    expect(await openOptionsPanel(page).count()).toBe(0);
    await page.context().close();
  });
});

describe('the head on a narrow window', () => {
  it('goes back through the history when there is one, else to the conversations', async () => {
    const page = await layoutPage(browserOf(), { width: 800 });
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    await page.locator('.conv-head .conv-back').click();
    await waitForPath(page, '/');

    // A window opened straight on the conversation has no history of its own.
    const opened = page.context().waitForEvent('page');
    await page.evaluate((path) => void window.open(path, '_blank', 'noopener'), `/c/${conv}`);
    const fresh = await opened;
    await fresh.locator('.conv-head .conv-back').click();
    await waitForPath(fresh, '/conversaciones');
    await page.context().close();
  });
});

describe('the line under the head', () => {
  it('shows task activity when asked, naming it in the subtitle, and links to the chat’s files', async () => {
    await seedMessages([{ body: 'Antes' }, { kind: 'system', body: '{"k":"issue.moved","issueId":"i1","title":"Revisar"}' }, { body: 'Después' }]);
    const page = await openChat(browserOf(), conv);
    await page.locator(row(3)).waitFor();
    expect(await page.locator(row(2)).count()).toBe(0);
    const sub = page.locator('.conv-head .conv-sub');
    expect(await sub.textContent()).not.toContain('Actividad de tareas');
    await page.locator('.conv-activity input').check();
    await page.locator(row(2)).waitFor();
    expect(await sub.textContent()).toMatch(/ · Actividad de tareas$/);

    await page.locator('.conv-strip .conv-files').click();
    await waitForPath(page, `/archivos?conversationId=${conv}`);
    await page.context().close();
  });

  it('opens the search from the options and gives the composer back the cursor when it closes', async () => {
    const page = await openChat(browserOf(), conv);
    await (await openChatOptions(page)).locator('.conv-search').click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.chat-search') != null)).toBe(true);
    expect(await openOptionsPanel(page).count()).toBe(0);
    await page.locator('.chat-search-close').click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.matches('.conv-main .composer textarea') ?? false)).toBe(true);
    await page.context().close();
  });
});
