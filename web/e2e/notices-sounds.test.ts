import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, waitForPath } from './frame-support';
import { ids } from './layout-support';
import { noticePage, reloadReady, setHidden, soundsOf, writeAs } from './notices-support';
import { stopClockSoon } from './support/clock';

withBrowser();
beforeEach(() => resetService());

const START = new Date('2026-09-29T15:00:00Z');
const bubbleBodies = (page: Page) => page.locator('.msg-bubble .msg-bubble-body').allTextContents();

async function clockedPage(): Promise<Page> {
  return noticePage(browser, { prepare: (context) => context.clock.install({ time: START }) });
}

describe('message bubbles', () => {
  it('stay 6 s, 9 s for a mention, at most three, one per chat; a click opens the message', async () => {
    const page = await clockedPage();
    await writeAs(ids.bruno, ids.convDirect, 'uno');
    await page.locator('.msg-bubble', { hasText: 'uno' }).waitFor();
    await writeAs(ids.bruno, ids.convOps, 'dos', [{ userId: ids.ana, start: 0, length: 3 }]);
    await writeAs(ids.carla, ids.convPuerto, 'tres');
    await writeAs(ids.bruno, ids.convOpsThread, 'cuatro');
    await expect.poll(() => bubbleBodies(page)).toEqual(['dos', 'tres', 'cuatro']);
    await writeAs(ids.carla, ids.convPuerto, 'cinco');
    await expect.poll(() => bubbleBodies(page)).toEqual(['dos', 'cuatro', 'cinco']);
    expect(await page.locator('.msg-bubble.at-me').count()).toBe(1);
    await page.clock.runFor(6000);
    await expect.poll(() => bubbleBodies(page)).toEqual(['dos']);
    await page.clock.runFor(3000);
    await page.locator('.msg-bubbles').waitFor({ state: 'detached' });
    await writeAs(ids.bruno, ids.convDirect, 'seis');
    await page.locator('.msg-bubble', { hasText: 'seis' }).click();
    await waitForPath(page, `/c/${ids.convDirect}?m=5`);
    await page.context().close();
  });

  it('in the open conversation nothing shows and nothing sounds', async () => {
    const page = await noticePage(browser);
    await page.locator('.shell').click({ position: { x: 5, y: 5 } });
    await page.evaluate((id) => {
      history.pushState(null, '', `/c/${id}`);
      dispatchEvent(new PopStateEvent('popstate'));
    }, ids.convOps);
    await writeAs(ids.bruno, ids.convOps, 'aquí mismo');
    await writeAs(ids.bruno, ids.convDirect, 'en otro chat');
    await page.locator('.msg-bubble', { hasText: 'en otro chat' }).waitFor();
    expect(await bubbleBodies(page)).toEqual(['en otro chat']);
    expect(await soundsOf(page)).toHaveLength(1);
    await page.context().close();
  });
});

describe('message sounds', () => {
  it('none before the first gesture; then one per 1.5 s, and a mention a fifth higher', async () => {
    const page = await clockedPage();
    // Signing in took clicks and keys; a reloaded page has seen none.
    await reloadReady(page);
    await writeAs(ids.bruno, ids.convDirect, 'antes del gesto');
    await page.locator('.msg-bubble', { hasText: 'antes del gesto' }).waitFor();
    expect(await soundsOf(page)).toEqual([]);
    await page.keyboard.press('Shift');
    expect(await soundsOf(page)).toEqual([]);
    await setHidden(page, true);
    // From here the page's time moves only as the test says, however slow the machine: in 20 ms steps
    // while a message travels.
    await stopClockSoon(page, 1);
    const heard = async () => {
      await page.clock.runFor(20);
      return (await soundsOf(page)).length;
    };
    await writeAs(ids.bruno, ids.convDirect, 'uno');
    await expect.poll(heard).toBe(1);
    const firstAt = (await soundsOf(page))[0]!.at;
    await page.clock.runFor(1000);
    await writeAs(ids.bruno, ids.convDirect, 'dos');
    // Time for it to arrive, still within 1.5 s of the first sound.
    for (let i = 0; i < 10; i++) {
      await page.clock.runFor(20);
      await page.waitForTimeout(30);
    }
    expect(await page.evaluate(() => Date.now())).toBeLessThan(firstAt + 1500);
    expect(await soundsOf(page)).toHaveLength(1);
    await page.clock.runFor(400);
    await writeAs(ids.bruno, ids.convOps, 'tres @Ana', [{ userId: ids.ana, start: 5, length: 4 }]);
    await expect.poll(heard).toBe(2);
    const [first, mention] = await soundsOf(page);
    expect(first!.frequencies).toEqual([659.3, 987.8]);
    expect(mention!.frequencies).toEqual([989, 1481.7]);
    expect(mention!.at - first!.at).toBeGreaterThanOrEqual(1600);
    await page.context().close();
  });
});
