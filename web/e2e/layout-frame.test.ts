import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { box, ids, layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const CARLA = { email: 'carla@caribe.test', password: 'clave-segura-2026' };

describe('the application layout', () => {
  it('is a 68 px rail and a 272 px sidebar at 1280 px', async () => {
    const page = await layoutPage(browser, { width: 1280 });
    expect((await box(page, '.shell > .rail')).width).toBeCloseTo(68, 1);
    expect((await box(page, '.shell > .side')).width).toBeCloseTo(272, 1);
    expect((await box(page, '.shell > .tabs')).visible).toBe(false);
    await page.context().close();
  });

  it('grows rail and sidebar with text size 1.4, the sidebar at most 38% of the window', async () => {
    const wide = await layoutPage(browser, { width: 1280, textSize: '1.4' });
    expect((await box(wide, '.shell > .rail')).width).toBeCloseTo(95.2, 1);
    expect((await box(wide, '.shell > .side')).width).toBeCloseTo(380.8, 1);
    await wide.context().close();
    const narrower = await layoutPage(browser, { width: 960, textSize: '1.4' });
    expect((await box(narrower, '.shell > .side')).width).toBeCloseTo(0.38 * 960, 1);
    await narrower.context().close();
  });

  it('gives way to a bottom tab bar of six tabs at 860 px, hidden on a conversation', async () => {
    const page = await layoutPage(browser, { width: 860 });
    expect((await box(page, '.shell > .rail')).visible).toBe(false);
    expect((await box(page, '.shell > .side')).visible).toBe(false);
    expect(await page.locator('.shell > .tabs > button').count()).toBe(6);
    expect(await page.locator('.shell > .tabs').getAttribute('class')).toContain('n6');
    await page.locator('.tabs button[aria-label="Directos"]').click();
    await page.waitForFunction(() => location.pathname === '/dms');
    await page.evaluate((id) => {
      history.pushState(null, '', `/c/${id}`);
      dispatchEvent(new PopStateEvent('popstate'));
    }, ids.convDirect);
    await page.waitForSelector('.shell.in-conv');
    expect((await box(page, '.shell > .tabs')).visible).toBe(false);
    await page.context().close();
  });

  it('has five tabs for somebody without calls', async () => {
    const page = await layoutPage(browser, { width: 860, who: CARLA });
    const labels = await page.locator('.shell > .tabs > button').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')));
    expect(labels).toEqual(['Grupos', 'Directos', 'Tareas', 'Calendario', 'Tú']);
    await page.context().close();
  });
});
