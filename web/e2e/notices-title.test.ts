import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl } from './frame-support';
import { messageControls } from './support/conversations';
import { ids, overrideBootstrap } from './layout-support';
import { noticePage } from './notices-support';

withBrowser();
beforeEach(() => resetService());

const prompt = (page: Page) => page.locator('.notify-ask');
const SEVEN_DAYS = 604_800_000;

describe('the document title', () => {
  it('counts conversations with unread messages', async () => {
    await overrideBootstrap({
      conversations: {
        [ids.convOps]: { unread: 4 },
        [ids.convDirect]: { unread: 1 },
        [ids.convPuerto]: { unread: 2 },
        [ids.convOpsThread]: { unread: 0 },
      },
    });
    const page = await noticePage(browser);
    await expect.poll(() => page.title()).toBe('(3) tolmur');
    await page.context().close();
  });

  it('shows "99+" above 99', async () => {
    const messages = messageControls(serviceUrl());
    for (let i = 0; i < 100; i++) {
      const { id } = await messages.newConversation([ids.ana, ids.bruno], `Grupo ${i}`);
      await messages.write(id, ids.bruno);
    }
    const page = await noticePage(browser);
    await expect.poll(() => page.title()).toBe('(99+) tolmur');
    await page.context().close();
  });
});

describe('the notification prompt', () => {
  it('asks while undecided; "Ahora no" hides it for seven days, also after a reload', async () => {
    const page = await noticePage(browser, {
      permission: 'default',
      prepare: (context) => context.clock.install({ time: new Date('2026-09-29T15:00:00Z') }),
    });
    await expect.poll(() => prompt(page).textContent()).toContain(
      '🔔 Activa los avisos para enterarte de mensajes y llamadas aunque estés en otra pestaña.',
    );
    const before = await page.evaluate(() => Date.now());
    await prompt(page).getByRole('button', { name: 'Ahora no' }).click();
    await prompt(page).waitFor({ state: 'detached' });
    const stored = Number(await page.evaluate(() => localStorage.getItem('tolmur:notifyAskLater')));
    expect(stored - before).toBeGreaterThanOrEqual(SEVEN_DAYS);
    expect(stored - before).toBeLessThan(SEVEN_DAYS + 10_000);
    await page.reload();
    await page.locator('.chat-sidebar').waitFor();
    expect(await prompt(page).count()).toBe(0);
    await page.clock.setSystemTime(stored + 1000);
    await page.reload();
    await prompt(page).waitFor();
    await page.context().close();
  });

  it('"Activar" asks the browser; a denied permission hides it for good', async () => {
    const asking = await noticePage(browser, { permission: 'default' });
    await asking.evaluate(() => {
      (Notification as unknown as { permission: string }).permission = 'denied';
    });
    await prompt(asking).getByRole('button', { name: 'Activar' }).click();
    await prompt(asking).waitFor({ state: 'detached' });
    expect(await asking.evaluate(() => (window as unknown as { spied: { permissionAsks: number } }).spied.permissionAsks)).toBe(1);
    await asking.context().close();
    const denied = await noticePage(browser, { permission: 'denied' });
    await denied.locator('.chat-sidebar').waitFor();
    expect(await prompt(denied).count()).toBe(0);
    await denied.context().close();
  });
});
