import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage } from './frame-support';
import { installStoppedClock } from './support/clock';

withBrowser();
beforeEach(() => resetService());

async function connectorPage(): Promise<Page> {
  const page = await signedInPage(browser);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serviceUrl() });
  await page.goto(serviceUrl() + '/ajustes');
  await page.waitForSelector('.mcp-section input[data-scope]');
  return page;
}

/** Each POST of a new token, as the page sent it. */
function createdBodies(page: Page): unknown[] {
  const bodies: unknown[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().endsWith('/api/v1/me/mcp-tokens')) bodies.push(request.postDataJSON());
  });
  return bodies;
}

describe('outside-AI connector tokens', () => {
  it('shows the connector address at the page origin', async () => {
    const page = await connectorPage();
    expect(await page.textContent('[data-mcp-url]')).toBe(`${serviceUrl()}/api/mcp`);
    await page.context().close();
  });

  it('lists a blank name as "Mi IA", shows the token once with "Copiado" for 1.5 s, and forgets it after leaving', async () => {
    const page = await connectorPage();
    const bodies = createdBodies(page);
    await page.click('.mcp-section button[type="submit"]');
    const token = await page.textContent('[data-mcp-token]', { timeout: 10_000 });
    expect(token).toMatch(/^mcp_/);
    expect(bodies).toEqual([{ name: 'Mi IA', scopes: null, waAccountIds: null, expiresAt: null }]);
    await page.waitForSelector('.mcp-grant b:text-is("Mi IA")');

    await installStoppedClock(page);
    await page.click('.mcp-once button');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(token);
    await page.waitForSelector('.mcp-once button:text-is("Copiado")');
    await page.clock.runFor(1400);
    expect(await page.textContent('.mcp-once button')).toBe('Copiado');
    await page.clock.runFor(200);
    await page.waitForSelector('.mcp-once button:text-is("Copiar")', { timeout: 1_000 });

    // Leaving and coming back inside the page, without a reload.
    const visit = (path: string) =>
      page.evaluate((p) => {
        history.pushState(null, '', p);
        dispatchEvent(new PopStateEvent('popstate'));
      }, path);
    await visit('/');
    await page.waitForSelector('.mcp-section', { state: 'detached' });
    await visit('/ajustes');
    await page.waitForSelector('.mcp-grant');
    expect(await page.locator('[data-mcp-token]').count()).toBe(0);
    expect(await page.content()).not.toContain(token!);
    await page.context().close();
  });

  it('disables "Crear token" with no scope ticked and sends the chosen ones', async () => {
    const page = await connectorPage();
    const bodies = createdBodies(page);
    const boxes = page.locator('.mcp-section input[data-scope]');
    for (let i = 0; i < 10; i += 1) await boxes.nth(i).uncheck();
    expect(await page.isDisabled('.mcp-section button[type="submit"]')).toBe(true);
    await boxes.nth(5).check();
    await page.fill('.mcp-section input[maxlength="60"]', '  Correo bot ');
    await page.click('.mcp-section button[type="submit"]');
    await page.waitForSelector('[data-mcp-token]');
    expect(bodies).toEqual([{ name: 'Correo bot', scopes: ['email'], waAccountIds: null, expiresAt: null }]);
    await page.context().close();
  });

  it('"Revocar" removes the row', async () => {
    const page = await connectorPage();
    await page.click('.mcp-section button[type="submit"]');
    await page.waitForSelector('.mcp-grant');
    await page.click('.mcp-grant button:text-is("Revocar")');
    await page.waitForSelector('.mcp-grant', { state: 'detached', timeout: 10_000 });
    await page.context().close();
  });
});
