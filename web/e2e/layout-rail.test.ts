import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { FAR_FUTURE, ids, layoutPage, overrideBootstrap, railBadge } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const railLabels = (page: Page) => page.locator('.rail .rail-label').allTextContents();

describe('the rail', () => {
  it('marks one unread mention with "@" on Hoy and five with "@5"', async () => {
    await overrideBootstrap({ conversations: { [ids.convOps]: { unreadMentions: 1 } } });
    const one = await layoutPage(browser);
    expect(await railBadge(one, 'Hoy')).toBe('@');
    await one.context().close();
    await overrideBootstrap({ conversations: { [ids.convOps]: { unreadMentions: 3 }, [ids.convDirect]: { unreadMentions: 2 } } });
    const five = await layoutPage(browser);
    expect(await railBadge(five, 'Hoy')).toBe('@5');
    await five.context().close();
  });

  it('shows "99+" for a group with 150 unread, and a muted group without mentions adds nothing', async () => {
    await overrideBootstrap({ conversations: { [ids.convOps]: { unread: 150, lastMessageSeq: 151, lastReadSeq: 1 } } });
    const loud = await layoutPage(browser);
    expect(await railBadge(loud, 'Grupos')).toBe('99+');
    await loud.context().close();
    await overrideBootstrap({ conversations: { [ids.convOps]: { mutedUntil: FAR_FUTURE } } });
    const muted = await layoutPage(browser);
    expect(await railBadge(muted, 'Grupos')).toBeNull();
    expect(await muted.locator('.rail-item', { hasText: 'Grupos' }).getAttribute('aria-label')).toBe('Grupos');
    await muted.context().close();
  });

  it('has no mail item with mail off, and one more overflow item fits', async () => {
    const withMail = await layoutPage(browser, { height: 1000 });
    const before = await railLabels(withMail);
    expect(before).toContain('Correo');
    await withMail.context().close();
    await overrideBootstrap({ features: { mail: false } });
    const without = await layoutPage(browser, { height: 1000 });
    const after = await railLabels(without);
    expect(after).not.toContain('Correo');
    const overflow = ['Notas', 'Archivos', 'Directorio', 'Agentes', 'Alertas', 'Comunidad', 'Organizar'];
    const shownBefore = overflow.filter((l) => before.includes(l));
    const shownAfter = overflow.filter((l) => after.includes(l));
    expect(shownAfter.length).toBe(shownBefore.length + 1);
    await without.context().close();
  });

  it('lists the rest under "Más" on a short window, 6 px inside it, with wrapping arrows and Escape', async () => {
    const page = await layoutPage(browser, { height: 600 });
    const more = page.locator('.rail .rail-item', { hasText: 'Más' });
    await more.click();
    const menu = page.locator('.ctx-menu');
    await menu.waitFor();
    const entries = await menu.locator('.ctx-item .grow').allTextContents();
    // 600 px hold the fixed items and More only, drawn smaller: every overflow item is listed.
    expect(entries).toEqual(['Notas', 'Archivos', 'Directorio', 'Agentes', 'Alertas', 'Comunidad', 'Organizar', 'Ver después', 'Programados', 'Firmas']);
    const rect = await menu.evaluate((el) => el.getBoundingClientRect().toJSON() as DOMRect);
    expect(rect.top).toBeGreaterThanOrEqual(6);
    expect(rect.left).toBeGreaterThanOrEqual(6);
    expect(rect.bottom).toBeLessThanOrEqual(600 - 6);
    expect(rect.right).toBeLessThanOrEqual(1280 - 6);
    const active = () => menu.locator('.ctx-item.is-active .grow').textContent();
    await page.keyboard.press('ArrowUp');
    expect(await active()).toBe('Firmas');
    await page.keyboard.press('ArrowDown');
    expect(await active()).toBe('Notas');
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    await page.context().close();
  });
});
