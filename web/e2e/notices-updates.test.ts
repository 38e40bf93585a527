import type { BrowserContext, Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { createShellStandIn } from '../src/core/testing/shellStandIn';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { newContext, resetService, serviceUrl, signInHere, waitForPath } from './frame-support';
import { noticePage, setHidden } from './notices-support';

withBrowser();
beforeEach(() => resetService());

const bar = (page: Page) => page.locator('.update-bar');

/** Answers /version.json with the build given by `served()`, counting the requests. */
async function serveVersion(context: BrowserContext, served: () => string | null) {
  const seen: string[] = [];
  await context.route(/\/version\.json/, async (route) => {
    seen.push(route.request().url());
    const build = served();
    await (build === null ? route.continue() : route.fulfill({ json: { build } }));
  });
  return seen;
}

describe('the web update bar', () => {
  it('shows nothing for the same build, and appears on focus once another build is served', async () => {
    let build: string | null = null;
    let seen: string[] = [];
    const page = await noticePage(browser, {
      prepare: async (context) => {
        seen = await serveVersion(context, () => build);
      },
    });
    await expect.poll(() => seen.length).toBeGreaterThan(0);
    expect(seen[0]).toMatch(/\/version\.json\?t=\d+$/);
    // A focus while a check runs starts none, so focus until one more check went out.
    const focus = () => page.evaluate(() => dispatchEvent(new Event('focus')));
    await expect.poll(async () => (await focus(), seen.length)).toBeGreaterThan(1);
    expect(await bar(page).count()).toBe(0);
    build = '20991231235959-zzzzzz';
    await expect.poll(async () => (await focus(), bar(page).count())).toBe(1);
    expect(await bar(page).textContent()).toBe('✨Hay una versión nueva de tolmur.Recargar');
    await page.context().close();
  });

  it('a hidden page never fetches; becoming visible checks at once, and so does the 5-minute timer', async () => {
    let seen: string[] = [];
    const page = await noticePage(browser, {
      prepare: async (context) => {
        await context.clock.install({ time: new Date('2026-09-29T15:00:00Z') });
        seen = await serveVersion(context, () => '20991231235959-zzzzzz');
      },
    });
    await bar(page).waitFor();
    await page.reload();
    await bar(page).waitFor();
    const afterLoad = seen.length;
    await setHidden(page, true);
    await page.evaluate(() => dispatchEvent(new Event('focus')));
    await page.clock.runFor(600_000);
    expect(seen.length).toBe(afterLoad);
    await setHidden(page, false);
    await expect.poll(() => seen.length).toBe(afterLoad + 1);
    await page.clock.runFor(300_000);
    await expect.poll(() => seen.length).toBe(afterLoad + 2);
    await page.context().close();
  });
});

/** A page with the shell's stand-in as its bridge; the stand-in runs here and answers through a binding. */
async function desktopPage(): Promise<Page> {
  const standIn = createShellStandIn({ version: '0.3.20' });
  // Inside the shell the refresh token lives in the shell's store, not in a cookie: the page signs in
  // through its form, which hands the token to the stand-in.
  const context = await newContext(browser, { viewport: { width: 1280, height: 800 } });
  const prepare = async (context: BrowserContext) => {
      await context.exposeBinding('__standInInvoke', (_source, cmd: string, args: Record<string, unknown>) =>
        standIn.bridge.invoke(cmd, args).then(
          (value) => ({ ok: true, value }),
          (error: unknown) => ({ ok: false, error: String(error) }),
        ),
      );
      await context.addInitScript(() => {
        type Answer = { ok: boolean; value?: unknown; error?: string };
        const call = (window as unknown as { __standInInvoke: (c: string, a: unknown) => Promise<Answer> }).__standInInvoke;
        const invoke = (cmd: string, args: Record<string, unknown> = {}) =>
          call(cmd, args).then((answer) => (answer.ok ? answer.value : Promise.reject(answer.error)));
        const listen = async (event: string) => {
          await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: 1 });
          return () => undefined;
        };
        Object.defineProperty(window, '__TOLMUR_SHELL__', { value: Object.freeze({ invoke, listen }) });
      });
  };
  await prepare(context);
  const page = await context.newPage();
  await page.goto(serviceUrl() + '/login');
  await signInHere(page);
  await waitForPath(page, '/');
  await page.waitForSelector('.shell');
  return page;
}

describe('the desktop update bar', () => {
  it('offers the download when the service announces a build above the shell version', async () => {
    const service = double(serviceUrl());
    const page = await desktopPage();
    await expect.poll(async () => (await service.requests('/api/v1/app-version')).length).toBeGreaterThan(0);
    const [asked] = await service.requests('/api/v1/app-version');
    expect(new URL(asked!.url, serviceUrl()).search).toBe('?platform=windows&lang=es-CO');
    expect(await bar(page).count()).toBe(0);
    await service.script({
      method: 'GET',
      path: '/api/v1/app-version*',
      status: 200,
      body: { latestBuild: 321, latestVersion: '0.3.21', url: 'https://tolmur.test/descargas/windows' },
    });
    // A focus while the check of the page's start still runs starts none, so focus until the bar shows.
    await expect.poll(async () => (await page.evaluate(() => dispatchEvent(new Event('focus'))), bar(page).count())).toBe(1);
    expect(await bar(page).textContent()).toBe('✨Actualización disponible · tolmur 0.3.21 para escritorio.Descargar');
    const link = bar(page).getByRole('link', { name: 'Descargar' });
    expect(await link.getAttribute('href')).toBe('https://tolmur.test/descargas/windows');
    expect(await link.getAttribute('target')).toBe('_blank');
    expect(await link.getAttribute('rel')).toBe('noopener noreferrer');
    await page.context().close();
  });
});
