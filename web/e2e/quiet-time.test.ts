import type { BrowserContext, Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control } from './frame-support';
import { resetWithTree, type TreeIds } from './tree-support';
import { ids, layoutPage, overrideBootstrap } from './layout-support';
import { noticePage, soundsOf } from './notices-support';

withBrowser();

// The browser runs in Madrid; Carla sleeps 22:00-07:00 in Bogota (UTC-5 all year, Madrid UTC+1 in December).
const MADRID = 'Europe/Madrid';

let tree: TreeIds;
beforeEach(async () => {
  tree = await resetWithTree();
});

interface LoggedRequest {
  method: string;
  body: unknown;
}
const requests = async (path: string) => ((await control(`/__test/requests?path=${path}`, undefined, 'GET')) as { requests: LoggedRequest[] }).requests;
const bodiesOf = async (method: string, path: string) => (await requests(path)).filter((r) => r.method === method).map((r) => r.body);

/** Every timer of the page runs on its fake clock from the start; the clock stops at `at`. */
async function pageAt(at: string, prepare?: (context: BrowserContext) => Promise<void>): Promise<Page> {
  const stop = Date.parse(at);
  const page = await layoutPage(browser, {
    timezoneId: MADRID,
    prepare: async (context) => {
      await context.clock.install({ time: stop - 50_000 });
      await prepare?.(context);
    },
  });
  await page.clock.pauseAt(stop);
  return page;
}

/** Clicks through a context menu and its submenus by their labels. */
async function pick(page: Page, labels: string[]) {
  for (const [depth, label] of labels.entries()) {
    await page.locator('.ctx-menu').nth(depth).locator('.ctx-item', { has: page.locator('.grow', { hasText: new RegExp(`^(✓ )?${label}$`) }) }).click();
  }
}

const quiet = { availability: { mode: null } };

describe('do-not-disturb', () => {
  it('for an hour: PUT with now + 1 h, the moon on my avatar and the strip; with an explicit availability no moon', async () => {
    await overrideBootstrap({ me: quiet });
    const at = '2026-12-16T09:00:00.000Z';
    const page = await pageAt(at);
    await page.locator('.rail-me').click();
    await pick(page, ['No molestar', 'Durante 1 hora']);
    await expect.poll(() => bodiesOf('PUT', '/api/v1/me/dnd')).toEqual([{ until: '2026-12-16T10:00:00.000Z' }]);
    await page.locator('.rail-me .dnd-moon').waitFor();
    expect(await page.locator('.chat-sidebar .dnd-strip').textContent()).toContain('No molestar hasta las');
    await page.context().close();

    await overrideBootstrap({ me: { availability: { mode: 'busy' }, dndUntil: '2026-12-16T10:00:00.000Z' } });
    const busy = await pageAt(at);
    await busy.locator('.chat-sidebar .dnd-strip').waitFor();
    expect(await busy.locator('.rail-me .me-avatar.is-dnd').count()).toBe(1);
    expect(await busy.locator('.rail-me .dnd-moon').count()).toBe(0);
    await busy.context().close();
  });

  it('on a service without it: saved in this browser only, and still on after a reload', async () => {
    await control('/__test/dnd', { available: false });
    const page = await pageAt('2026-12-16T09:00:00.000Z');
    await page.locator('.rail-me').click();
    await pick(page, ['No molestar', 'Durante 1 hora']);
    await page.locator('.toast', { hasText: 'Guardado solo en este navegador' }).waitFor();
    await page.reload();
    await page.locator('.chat-sidebar .dnd-strip').waitFor();
    await page.context().close();
  });

  it('until 14:00: the strip is gone at 14:00:00.25 without any input', async () => {
    // 14:00 in Madrid.
    await overrideBootstrap({ me: { ...quiet, dndUntil: '2026-12-16T13:00:00.000Z' } });
    const page = await pageAt('2026-12-16T12:59:59.000Z');
    const strip = page.locator('.chat-sidebar .dnd-strip');
    await strip.waitFor();
    // Any render before 14:00 keeps it; after 14:00 any render drops it, so the check before is taken short of 14:00.
    await page.clock.runFor(800);
    expect(await strip.count()).toBe(1);
    await page.clock.runFor(460);
    await expect.poll(() => strip.count()).toBe(0);
    await page.context().close();
  });
});

/** A page whose clock starts at `at` and runs on, opened on a conversation from the sidebar. */
async function chatFrom(at: string, conversationId: string): Promise<Page> {
  const page = await layoutPage(browser, { timezoneId: MADRID, prepare: (context) => context.clock.install({ time: Date.parse(at) }) });
  await page.locator(`.chat-sidebar .side-conv[href="/c/${conversationId}"]`).click();
  await composer(page).waitFor();
  return page;
}

const composer = (page: Page) => page.locator('.composer textarea');
const notice = (page: Page) => page.locator('.sleep-notice');

describe('sleep hours', () => {
  it.each([
    ['23:30', '2026-12-17T04:30:00.000Z', true],
    ['06:59', '2026-12-17T11:59:00.000Z', true],
    ['07:00', '2026-12-17T12:00:00.000Z', false],
  ])('Carla in Bogota at %s there (%s): the notice in our direct chat shows: %s', async (_, at, shown) => {
    // The clock runs on from there, a few seconds at most before the chat shows.
    const page = await chatFrom(at, tree.directCarla);
    if (shown) expect(await notice(page).textContent()).toMatch(/^🌙 Carla está descansando: le llega sin sonar\. Lo verá .+\.$/);
    else expect(await notice(page).count()).toBe(0);
    await page.context().close();
  });

  it('offers, while typing, to schedule for 07:00 in Bogota', async () => {
    const page = await chatFrom('2026-12-17T04:30:00.000Z', tree.directCarla);
    await composer(page).fill('Te dejo el informe');
    // 07:00 in Bogota is 13:00 in Madrid.
    await notice(page).locator('button', { hasText: /^🕒 Programar para las 1:00\sp\.\sm\.$/ }).click();
    await expect
      .poll(async () => ((await bodiesOf('POST', `/api/v1/conversations/${tree.directCarla}/scheduled`))[0] as { sendAt?: string } | undefined)?.sendAt)
      .toBe('2026-12-17T12:00:00.000Z');
    await page.context().close();
  });

  it('in a chat with two other people, shows the notice only while typing', async () => {
    const page = await chatFrom('2026-12-17T04:30:00.000Z', ids.convPuerto);
    expect(await notice(page).count()).toBe(0);
    await composer(page).fill('¿Confirmamos?');
    await notice(page).waitFor();
    await composer(page).fill('');
    await expect.poll(() => notice(page).count()).toBe(0);
    await page.context().close();
  });

  it('cannot save a window that starts where it ends, and saves the device zone when it differs from the stored one', async () => {
    await overrideBootstrap({ me: { sleep: { on: true, start: '22:00', end: '07:00', tz: 'America/Bogota', tzAuto: false } } });
    const page = await pageAt('2026-12-16T09:00:00.000Z');
    await page.locator('.rail-me').click();
    await pick(page, ['No molestar', 'Todas las noches']);
    const times = page.locator('.modal input[type="time"]');
    const save = page.locator('.modal .btn.primary');
    await times.nth(0).fill('09:00');
    await times.nth(1).fill('09:00');
    expect(await save.isDisabled()).toBe(true);
    await times.nth(1).fill('17:15');
    await save.click();
    await expect
      .poll(() => bodiesOf('PUT', '/api/v1/me/sleep'))
      .toEqual([{ on: true, start: '09:00', end: '17:15', tz: MADRID, tzAuto: true }]);
    await page.context().close();
  });
});

describe('mute and chat sound', () => {
  const rowOf = (page: Page, id: string) => page.locator(`.chat-sidebar .side-conv[href="/c/${id}"]`);

  it.each([
    ['a week, titled with the weekday', 'Durante 1 semana', /^Silenciado hasta el mié\.?,?\s23/],
    ['ever', 'Hasta que lo reactive', /^Silenciado$/],
  ])('mutes for %s, and the muted row dims its count', async (_, preset, title) => {
    // Wednesday 16 December, 10:00 in Madrid.
    const page = await pageAt('2026-12-16T09:00:00.000Z');
    const row = rowOf(page, ids.convOps);
    await row.click({ button: 'right' });
    await pick(page, ['Silenciar', preset]);
    const bell = row.locator('span[title^="Silenciado"]', { hasText: '🔕' });
    await bell.waitFor();
    expect(await bell.getAttribute('title')).toMatch(title);
    expect(await row.locator('.pill:not(.is-mention)').evaluate((el) => getComputedStyle(el).opacity)).toBe('0.55');
    await page.context().close();
  });

  it('names the default after the account sound, and choosing one sound twice plays and saves it twice', async () => {
    const page = await noticePage(browser, { timezoneId: MADRID });
    const row = rowOf(page, ids.convOps);
    const before = (await soundsOf(page)).length;
    await row.click({ button: 'right' });
    const item = page.locator('.ctx-menu .ctx-item', { hasText: 'Sonido del chat' });
    expect(await item.locator('.ctx-hint').first().textContent()).toBe('Predeterminado (Pop)');
    await pick(page, ['Sonido del chat', 'Gota']);
    await expect.poll(() => bodiesOf('PUT', `/api/v1/conversations/${ids.convOps}/prefs`)).toEqual([{ sound: 'gota' }]);
    await row.click({ button: 'right' });
    await pick(page, ['Sonido del chat', 'Gota']);
    await expect.poll(() => bodiesOf('PUT', `/api/v1/conversations/${ids.convOps}/prefs`)).toEqual([{ sound: 'gota' }, { sound: 'gota' }]);
    await expect.poll(async () => (await soundsOf(page)).length - before).toBe(2);
    await page.context().close();
  });
});
