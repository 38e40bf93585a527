// Jumps to a message: from the address at opening, from an in-app move and a back move, to a message
// that does not exist, and into ten thousand loaded messages with only a window of rows rendered.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { serviceUrl } from './frame-support';
import { conversationBrowser, ids, listState, openAt, rowInList, seedCount, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const row = (seq: number) => `#msg-${conv}-${seq}`;

async function centred(page: Page, seq: number): Promise<boolean> {
  const box = await rowInList(page, row(seq));
  return box !== null && Math.abs(box.middle - box.listHeight / 2) <= box.listHeight * 0.1;
}

/** Scrolls to the top until the first message is rendered: every older page comes in on the way. */
const scrollToOldest = (page: Page) =>
  page.locator('.conv-list').evaluate(async (list, first) => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    while (!list.querySelector(first)) {
      list.dispatchEvent(new WheelEvent('wheel', { bubbles: true, deltaY: -1000 }));
      list.scrollTop = 0;
      list.dispatchEvent(new Event('scroll'));
      await frame();
    }
  }, row(1));

/** An in-app move, as the router makes it. */
const moveTo = (page: Page, path: string) =>
  page.evaluate((p) => {
    history.pushState(null, '', p);
    window.dispatchEvent(new Event('tolmur:navigate'));
  }, path);

describe('jumps', () => {
  it('opens on ?m=40 with row 40 highlighted for 2800 ms in the middle and no divider; an in-app move and a back move jump too', async () => {
    await seedCount(conv, 150, 100);
    const page = await openAt(browserOf(), '/');
    // Every highlighted row is noted as it appears, so that a loaded machine that polls the page late
    // still learns that a 2800 ms highlight showed; and whether the first highlight still shows 2600 ms
    // after it appeared, and is gone at 3000 ms, by the page's own timers, which run in the order they
    // are due however slow the machine is.
    await page.context().addInitScript(() => {
      const probe = window as unknown as { shownAt2600?: boolean; shownAt3000?: boolean; highlighted: string[] };
      probe.highlighted = [];
      new MutationObserver(() => {
        const shown = document.querySelector('.msg.is-highlight');
        if (!shown || probe.highlighted.at(-1) === shown.id) return;
        probe.highlighted.push(shown.id);
        if (probe.highlighted.length > 1) return;
        const still = () => document.querySelector('.msg.is-highlight') !== null;
        setTimeout(() => (probe.shownAt2600 = still()), 2600);
        setTimeout(() => (probe.shownAt3000 = still()), 3000);
      }).observe(document, { subtree: true, attributes: true, childList: true });
    });
    /** Waits until the row was highlighted, `times` times in all. */
    const highlighted = (seq: number, times: number) =>
      waitFor(() =>
        page.evaluate(
          ([id, n]) => (window as unknown as { highlighted: string[] }).highlighted.filter((x) => x === id).length >= n,
          [row(seq).slice(1), times] as const,
        ),
        30_000,
      );
    await page.clock.install();
    await page.goto(`${serviceUrl()}/c/${conv}?m=40`);
    await highlighted(40, 1);
    await waitFor(() => centred(page, 40));
    expect(await page.locator(`#new-${conv}`).count()).toBe(0);
    await expect.poll(async () => (await page.evaluate(() => (window as unknown as { shownAt3000?: boolean }).shownAt3000)) ?? null).toBe(false);
    expect(await page.evaluate(() => (window as unknown as { shownAt2600?: boolean }).shownAt2600)).toBe(true);

    await moveTo(page, `/c/${conv}?m=12`);
    await highlighted(12, 1);
    await waitFor(() => centred(page, 12));
    await page.goBack();
    await highlighted(40, 2);
    await waitFor(() => centred(page, 40));
    await page.context().close();
  });

  it('takes the jump of the address once a failed first load of the history has been tried again', async () => {
    await seedCount(conv, 150, 100);
    const history = `/api/v1/conversations/${conv}/messages`;
    await service().script({ method: 'GET', path: `${history}*`, status: 503, error: { code: 'unavailable' } });
    const page = await openAt(browserOf(), `/c/${conv}?m=40`, {
      // The highlight lasts 2.8 s: each highlighted row is noted as it appears, however late the test looks.
      prepare: async (context) => {
        await context.addInitScript(() => {
          const probe = window as unknown as { highlighted: string[] };
          probe.highlighted = [];
          new MutationObserver(() => {
            const shown = document.querySelector('.msg.is-highlight');
            if (shown && probe.highlighted.at(-1) !== shown.id) probe.highlighted.push(shown.id);
          }).observe(document, { subtree: true, attributes: true, childList: true });
        });
      },
    });
    await waitFor(() => page.evaluate((id) => (window as unknown as { highlighted: string[] }).highlighted.includes(id), row(40).slice(1)), 30_000);
    await waitFor(() => centred(page, 40));
    const statuses = (await service().requests(history)).filter((r) => r.method === 'GET').map((r) => r.status);
    expect(statuses[0]).toBe(503);
    expect(statuses).toContain(200);
    await page.context().close();
  });

  it('tells a message that does not exist', async () => {
    await seedCount(conv, 30, 30);
    const page = await openAt(browserOf(), `/c/${conv}?m=999`);
    await page.getByText('Mensaje no disponible. Intenta de nuevo.').waitFor();
    await page.context().close();
  });

  it('with 10,000 messages loaded shows row 17 highlighted while at most 200 rows are in the page', async () => {
    await seedCount(conv, 10000, 10000);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(row(10000));
    await scrollToOldest(page);
    expect(await page.locator(row(1)).count()).toBe(1);
    expect((await listState(page)).rows).toBeLessThanOrEqual(200);
    await moveTo(page, `/c/${conv}?m=17`);
    await page.waitForSelector(`${row(17)}.is-highlight`);
    await waitFor(() => centred(page, 17));
    expect((await listState(page)).rows).toBeLessThanOrEqual(200);
    await page.context().close();
    // Every page of the history comes in on the way up: minutes on a small, busy machine.
  }, 300_000);
});
