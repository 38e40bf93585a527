import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { startService } from './support/service';
import { resetService, script } from './frame-support';
import { layoutPage } from './layout-support';
import { installStoppedClock } from './support/clock';

withBrowser();
beforeEach(() => resetService());

const banner = (page: Page) => page.locator('.main > .conn[role="status"]');

describe('the connection banner', () => {
  it('says "Conectando…" while the channel opens, and that the page is offline once the service goes away', async () => {
    const own = await startService();
    try {
      // The channel's handshake is held back until its "connecting" state has been seen.
      let holding = true;
      const held: (() => void)[] = [];
      const page = await layoutPage(browser, {
        base: own.url,
        prepare: (context) =>
          context.routeWebSocket(/\/api\/socket\.io\//, (ws) => {
            if (holding) held.push(() => ws.connectToServer());
            else ws.connectToServer();
          }),
      });
      await banner(page).filter({ hasText: 'Conectando…' }).waitFor({ timeout: 10_000 });
      holding = false;
      for (const release of held.splice(0)) release();
      await banner(page).waitFor({ state: 'detached', timeout: 15_000 });
      await own.stop();
      await banner(page).filter({ hasText: 'Sin conexión. Tus mensajes quedan en cola y se envían al volver.' }).waitFor({ timeout: 15_000 });
      await page.context().close();
    } finally {
      await own.stop();
    }
  });
});

describe('toasts', () => {
  it('keeps at most three after four quick failures, each gone after 3.2 s', async () => {
    await script({ method: 'POST', path: '/api/v1/chats', times: 4, status: 500, error: { code: 'internal', message: 'Falló' } });
    const page = await layoutPage(browser);
    const field = page.locator('.chat-sidebar .search-field input');
    await field.fill('gerente');
    await page.locator('.chat-sidebar .person-row').waitFor();
    // The page's time stands still until all four failures have been answered, so every toast starts
    // its 3.2 s at the same moment.
    await installStoppedClock(page);
    const failed = page.waitForResponse(
      (() => {
        let answered = 0;
        return (r) => r.request().method() === 'POST' && r.url().endsWith('/api/v1/chats') && ++answered === 4;
      })(),
    );
    for (let i = 0; i < 4; i++) await field.press('Enter');
    await failed;
    await page.waitForFunction(() => document.querySelectorAll('.toast').length === 3);
    await page.clock.runFor(3199);
    expect(await page.locator('.toast').count()).toBe(3);
    await page.clock.runFor(1);
    await page.waitForFunction(() => document.querySelectorAll('.toast').length === 0, undefined, { timeout: 1000 });
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });
});

const sideWidth = (page: Page) => page.locator('.shell > .side').evaluate((el) => el.getBoundingClientRect().width);

async function openProvider(page: Page, label: 'WhatsApp' | 'Correo') {
  await page.locator('.rail .rail-item', { hasText: label }).click();
  await page.locator('.provider-sidebar-resize').waitFor();
}

describe('the provider sidebar width', () => {
  it('drags, widens by 48 px with Shift+→, puts the width back on Escape, and keeps each provider apart over a reload', async () => {
    const page = await layoutPage(browser);
    await openProvider(page, 'WhatsApp');
    expect(await sideWidth(page)).toBeCloseTo(272, 0);
    const handle = page.locator('.provider-sidebar-resize');
    const at = (await handle.boundingBox())!;
    const x = at.x + at.width / 2;
    const y = at.y + 200;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 100, y, { steps: 5 });
    await page.mouse.up();
    expect(await sideWidth(page)).toBeCloseTo(372, 0);

    await handle.focus();
    await page.keyboard.press('Shift+ArrowRight');
    expect(await sideWidth(page)).toBeCloseTo(420, 0);

    await page.mouse.move(x + 148, y);
    await page.mouse.down();
    await page.mouse.move(x + 250, y, { steps: 5 });
    expect(await sideWidth(page)).toBeGreaterThan(480);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    expect(await sideWidth(page)).toBeCloseTo(420, 0);

    await openProvider(page, 'Correo');
    expect(await sideWidth(page)).toBeCloseTo(272, 0);
    await page.reload();
    await page.locator('.provider-sidebar-resize').waitFor();
    expect(await sideWidth(page)).toBeCloseTo(272, 0);
    await openProvider(page, 'WhatsApp');
    expect(await sideWidth(page)).toBeCloseTo(420, 0);
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('tolmur:provider-sidebar-width:v1') ?? 'null'))).toEqual({ whatsapp: 420 });
    await page.context().close();
  });
});

describe('signing out', () => {
  it('ends on /login, also when the service fails the sign-out', async () => {
    await script({ method: 'POST', path: '/api/v1/auth/logout', status: 500, error: { code: 'internal', message: 'Falló' } });
    const page = await layoutPage(browser);
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Cerrar sesión' }).click();
    await page.waitForFunction(() => location.pathname === '/login');
    await page.locator('form input[type="email"]').waitFor();
    await page.context().close();
  });
});
