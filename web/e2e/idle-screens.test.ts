// A window left open all day must cost nothing while nobody touches it: on each main screen, with the
// demo's live call in the rail, the page at rest runs no style recalculation, no layout and almost no
// main-thread work, as Chromium's own performance counters tell.
import type { CDPSession, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { startService, type RunningService } from './support/service';
import { ids, layoutPage } from './layout-support';

const REST_MS = 5000;
const SETTLE_MS = 15_000;
// The main thread's CPU time at rest: socket heartbeats and the odd collection cost a few milliseconds;
// a repaint every frame costs a fifth of the thread.
const MAX_CPU_SHARE = 0.02;
// Its tasks' wall time, which a loaded machine stretches while they wait for a core; still far below
// the fifth of the thread that a repaint every frame takes.
const MAX_TASK_SHARE = 0.15;
// What the page's one minute clock costs when it ticks inside the window: a render of its users.
const MINUTE_TICK = { recalcs: 4, layouts: 4 };

let demo: RunningService;
beforeAll(async () => {
  demo = await startService(['--demo']);
});
afterAll(() => demo?.stop());
withBrowser();

/** Moves the page to one of its routes the way its own links do. */
function goTo(page: Page, path: string) {
  return page.evaluate((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Whatever on the page moves, read in the page: running style animations and animated images. */
const whatMoves = () => [
  ...document
    .getAnimations()
    .filter((a) => a.playState === 'running')
    .map((a) => {
      const target = (a.effect as KeyframeEffect | null)?.target;
      return `${(a as CSSAnimation).animationName ?? 'animation'} on ${target?.className || target?.tagName}`;
    }),
  ...[...document.images].filter((img) => /-animado/.test(img.currentSrc || img.src)).map((img) => `animated image ${img.getAttribute('src')}`),
];

/**
 * Waits until nothing moves, since the motion that greets a screen (a dot that just appeared, a bubble
 * that just showed) ends by itself; answers what still moves when it does not end.
 */
const probe = `(${whatMoves.toString()})()`;

async function stillness(page: Page): Promise<string[]> {
  try {
    await page.waitForFunction(`${probe}.length === 0`, undefined, { timeout: 10_000, polling: 100 });
    return [];
  } catch {
    return page.evaluate(probe) as Promise<string[]>;
  }
}

async function counters(session: CDPSession): Promise<Record<string, number>> {
  const { metrics } = await session.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

/**
 * Waits until the screen has settled: for two seconds running no request reached the double and the
 * page's main thread stayed nearly idle (a screen's code and data come in after it shows). A page that
 * never settles is measured all the same after SETTLE_MS, and the figures then say why.
 */
async function settled(session: CDPSession): Promise<void> {
  const log = double(demo.url);
  const until = Date.now() + SETTLE_MS;
  const sample = async () => ({ requests: (await log.requests('/api/')).length, busy: (await counters(session)).TaskDuration });
  let last = await sample();
  let quietSeconds = 0;
  while (quietSeconds < 2 && Date.now() < until) {
    await sleep(1000);
    const now = await sample();
    quietSeconds = now.requests === last.requests && now.busy - last.busy < 0.02 ? quietSeconds + 1 : 0;
    last = now;
  }
}

/** What the page did over REST_MS of rest once settled, by its own counters. */
async function atRest(page: Page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  await settled(session);
  // A screen's setup leaves garbage that V8 collects in one full sweep some eight seconds after the page
  // goes quiet, which can land in the window and cost tens of milliseconds on a loaded machine. Taken
  // now, it postpones the next such sweep beyond the window, which then holds only the page at rest.
  await session.send('HeapProfiler.collectGarbage');
  const before = await counters(session);
  const startedAt = Date.now();
  await sleep(REST_MS);
  const after = await counters(session);
  const minuteTicked = Math.floor(startedAt / 60_000) !== Math.floor(Date.now() / 60_000);
  await session.detach();
  return {
    recalcs: after.RecalcStyleCount - before.RecalcStyleCount,
    layouts: after.LayoutCount - before.LayoutCount,
    taskShare: (after.TaskDuration - before.TaskDuration) / (REST_MS / 1000),
    cpuShare: (after.ThreadTime - before.ThreadTime) / (REST_MS / 1000),
    minuteTicked,
  };
}

const openFlow = (page: Page) => page.locator('.issues-board').getByRole('button', { name: '🤖 Flujo IA' }).click();

const screens: { name: string; path: string; shows: string; then?: (page: Page) => Promise<void> }[] = [
  { name: 'the home screen', path: '/', shows: '.today-summary' },
  { name: 'a conversation', path: `/c/${ids.convOps}`, shows: '.conv-head .conv-title' },
  { name: 'the tasks screen', path: '/asuntos', shows: '.issues-board' },
  { name: "the tasks' live flow", path: '/asuntos', shows: '.issues-flow .flow-live', then: openFlow },
  { name: 'the agenda', path: '/agenda', shows: '.agenda-page' },
];

// One signed-in window for the file, as a user keeps one open all day; each test moves it to a screen.
let page: Page;
beforeAll(async () => {
  // The demo holds a call Ana missed, whose mark takes the calls item's place until she has seen the
  // calls screen; seen once, the item shows the live call's dot, whose pulse is the costly case.
  page = await layoutPage(browser, { base: demo.url, width: 1440, height: 900, path: '/llamadas' });
  await page.locator('.rail-dot.tone-call').waitFor();
});
afterAll(() => page?.context().close());

describe('a screen at rest', () => {
  it.each(screens)('$name draws nothing beyond the minute clock, with a live call', async ({ path, shows, then }) => {
    // The costly case: a window in front, where motion may run.
    expect(await page.evaluate(() => document.hasFocus())).toBe(true);
    await goTo(page, path);
    await then?.(page);
    await page.locator(shows).first().waitFor();
    const stillMoving = await stillness(page);

    const rest = await atRest(page);
    const allowed = rest.minuteTicked ? MINUTE_TICK : { recalcs: 0, layouts: 0 };
    expect(rest.recalcs, 'style recalculations').toBeLessThanOrEqual(allowed.recalcs);
    expect(rest.layouts, 'layouts').toBeLessThanOrEqual(allowed.layouts);
    expect(rest.cpuShare, "share of the main thread's CPU time").toBeLessThanOrEqual(MAX_CPU_SHARE);
    expect(rest.taskShare, 'share of the main thread in tasks').toBeLessThanOrEqual(MAX_TASK_SHARE);
    expect(stillMoving, 'what still moves').toEqual([]);
  });
});

describe('motion that tells something', () => {
  it('the assistant bubble turns and the live call dot pulses while pointed at, and both stop after', async () => {
    await goTo(page, '/');
    await page.locator('.today-summary').waitFor();
    expect(await stillness(page)).toEqual([]);
    const bubbleMark = page.locator('.qx-bubble-btn img');
    await page.locator('.qx-bubble-btn').hover();
    await expect.poll(() => bubbleMark.getAttribute('src')).toBe('/qx-mark-animado.svg');
    await page.locator('.rail-item:has(.rail-dot.tone-call)').hover();
    await expect.poll(() => bubbleMark.getAttribute('src')).toBe('/qx-mark.svg');
    await expect.poll(() => page.evaluate(probe)).toContain('rail-pulse on rail-dot tone-call');
    await page.mouse.move(700, 450);
    expect(await stillness(page)).toEqual([]);
  });
});
