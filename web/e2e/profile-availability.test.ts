import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { newContext, resetService, serviceUrl, signInHere, waitForPath } from './frame-support';
import { ids } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const MINUTE = 60_000;
const AVAILABILITY = '/api/v1/me/availability';
const railMark = (page: Page) => page.locator('.rail-me .availability-badge');

/** Ana signed in on a page whose clock the test moves. */
async function clockedPage(): Promise<Page> {
  const context = await newContext(browser);
  const page = await context.newPage();
  await page.clock.install();
  await page.goto(serviceUrl() + '/login');
  await signInHere(page);
  await waitForPath(page, '/');
  await page.waitForSelector('.shell .rail-me');
  return page;
}

async function chooseAvailability(page: Page, ...path: string[]) {
  await page.locator('.rail-me').click();
  for (const label of ['Disponibilidad', ...path]) await page.locator('.ctx-item', { hasText: label }).first().click();
}

describe('availability from the profile menu', () => {
  it('"Ocupado" for 30 minutes sends its end 30 minutes ahead; the rail shows it until a minute after the end', async () => {
    const page = await clockedPage();
    await double(serviceUrl()).clearRequests();
    const reloaded = page.waitForResponse((r) => r.url().endsWith('/api/v1/bootstrap') && r.request().method() === 'GET');
    const before = await page.evaluate(() => Date.now());
    await chooseAvailability(page, '🔴 Ocupado', '30 min');
    const after = await page.evaluate(() => Date.now());

    await expect.poll(async () => (await double(serviceUrl()).requests(AVAILABILITY)).length).toBe(1);
    const [sent] = await double(serviceUrl()).requests(AVAILABILITY);
    expect(sent.method).toBe('PUT');
    const body = sent.body as { mode: string; until: string };
    expect(body.mode).toBe('busy');
    const end = Date.parse(body.until);
    expect(end).toBeGreaterThanOrEqual(before + 30 * MINUTE);
    expect(end).toBeLessThanOrEqual(after + 30 * MINUTE);

    // The bootstrap reload carries it for me and for my entry among the people.
    const bootstrap = (await (await reloaded).json()) as { me: { availability: unknown }; people: { id: string; availability?: unknown }[] };
    expect(bootstrap.me.availability).toMatchObject({ mode: 'busy', until: body.until });
    expect(bootstrap.people.find((p) => p.id === ids.ana)?.availability).toMatchObject({ mode: 'busy', until: body.until });

    await expect.poll(() => railMark(page).getAttribute('title')).toBe('Ocupado');
    expect(await railMark(page).textContent()).toBe('🔴');

    const now = await page.evaluate(() => Date.now());
    await page.clock.fastForward(end - now - 2000);
    expect(await railMark(page).count()).toBe(1);
    await page.clock.fastForward(MINUTE + 2000);
    await expect.poll(() => railMark(page).count()).toBe(0);
    await page.context().close();
  });

  it('another person sees the availability on my entry, and "Quitar estado" clears it', async () => {
    const page = await clockedPage();
    await chooseAvailability(page, '🎯 Concentración', '2 h');
    await expect.poll(() => railMark(page).getAttribute('title')).toBe('Concentración');

    const other = await (await newContext(browser)).newPage();
    await other.goto(serviceUrl() + '/login');
    const seen = other.waitForResponse((r) => r.url().endsWith('/api/v1/bootstrap'));
    await signInHere(other, { email: 'bruno@andes.test', password: 'clave-segura-2026' });
    const people = ((await (await seen).json()) as { people: { id: string; availability?: { mode: string } }[] }).people;
    expect(people.find((p) => p.id === ids.ana)?.availability?.mode).toBe('focus');
    await other.context().close();

    await double(serviceUrl()).clearRequests();
    await chooseAvailability(page, 'Quitar estado');
    await expect.poll(() => railMark(page).count()).toBe(0);
    await expect.poll(async () => (await double(serviceUrl()).requests(AVAILABILITY)).length).toBe(1);
    const [cleared] = await double(serviceUrl()).requests(AVAILABILITY);
    expect(cleared.body).toEqual({ mode: null, until: null });
    await page.context().close();
  });
});
