// The looks check: every screen and surface of looks/surfaces.ts against the demo, loaded directly in
// a fresh context (so a style that arrives only with another screen is missed, as a user would miss
// it), then seen at three window sizes in both themes. Each state is one look inside the page
// (looks/probe.ts) and one screenshot under build/test-results/looks/.
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { withFakeMediaBrowser } from '../e2e/support/fakeMedia';
import { repoRoot, startService, type RunningService } from '../e2e/support/service';
import { layoutPage } from '../e2e/layout-support';
import { ANA, newContext } from '../e2e/frame-support';
import { loadFontsFor, probePage } from './probe';
import { SURFACES, type Surface } from './surfaces';

const SIZES = [
  [1440, 900],
  [1280, 720],
  [390, 844],
] as const;
const THEMES = ['light', 'dark'] as const;
const SHOTS = resolve(repoRoot, 'build/test-results/looks');

let demo: RunningService;
// With a fake camera and microphone, for the call in progress; the demo needs no reset between screens.
const mediaBrowser = withFakeMediaBrowser(() => Promise.resolve());
let browser: Browser;
let dictionaryCharacters = '';

/** Every character of both dictionaries that is not plain ASCII: each must be drawn by some font. */
async function dictionaryText(): Promise<string> {
  const folder = resolve(repoRoot, 'web/src/frame/i18n/texts');
  const chars = new Set<string>();
  for (const file of readdirSync(folder).filter((f) => f.endsWith('.ts') && f !== 'mirror.ts')) {
    const texts = (await import(resolve(folder, file))) as { es?: Record<string, string>; en?: Record<string, string> };
    for (const value of [...Object.values(texts.es ?? {}), ...Object.values(texts.en ?? {})]) {
      for (const ch of String(value)) if (ch.charCodeAt(0) > 0x7e) chars.add(ch);
    }
  }
  return [...chars].join('');
}

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  browser = mediaBrowser();
  [demo, dictionaryCharacters] = await Promise.all([startService(['--demo']), dictionaryText()]);
});
afterAll(async () => {
  await close();
  await demo?.stop();
});

/** A screen's page, kept for the surfaces opened from it (rows after it with the same path). */
let current: { path: string; page: Page } | null = null;

async function close() {
  await current?.page.context().close();
  current = null;
}

/** The row's screen, loaded directly in a fresh context, or reloaded in its screen's context for a surface. */
async function open(surface: Surface): Promise<Page> {
  let page: Page;
  if (surface.open && current?.path === surface.path) {
    page = current.page;
    await page.setViewportSize({ width: SIZES[0][0], height: SIZES[0][1] });
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto(page.url().replace(/(\/\/[^/]+).*$/, `$1${surface.path}`));
  } else if (surface.visitor) {
    await close();
    const context = await newContext(browser, { viewport: { width: SIZES[0][0], height: SIZES[0][1] } });
    page = await context.newPage();
    await page.goto(new URL(surface.path, demo.url).toString());
    current = { path: surface.path, page };
  } else {
    await close();
    page = await layoutPage(browser, {
      base: demo.url,
      width: SIZES[0][0],
      height: SIZES[0][1],
      who: ANA,
      path: surface.path,
      localStorage: surface.english ? { 'brondix:lang': 'en' } : {},
    });
    current = { path: surface.path, page };
  }
  await page.locator(surface.ready).first().waitFor({ timeout: 15_000 });
  if (surface.open) {
    await surface.open(page);
    if (surface.opened) await page.locator(surface.opened).first().waitFor({ timeout: 10_000 });
  }
  return page;
}

/** Two frames after a change of size or theme, so layout and paint have caught up. */
const settle = (page: Page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

describe('the looks of every screen', () => {
  it.each(SURFACES.map((s) => [s.name, s] as const))('%s reads well at every size, in both themes', async (name, surface) => {
    const page = await open(surface);
    const faults: string[] = [];
    const extraCharacters = name === SURFACES[0].name ? dictionaryCharacters : '';
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      for (const theme of THEMES) {
        await page.emulateMedia({ colorScheme: theme });
        await page.evaluate(loadFontsFor, extraCharacters);
        await settle(page);
        const found = await page.evaluate(probePage, { cut: surface.cut ?? [], extraCharacters });
        faults.push(...found.map((f) => `${width}x${height} ${theme}: ${f}`));
        await page.screenshot({ path: resolve(SHOTS, `${name}-${width}x${height}-${theme}.png`) });
      }
    }
    writeFileSync(resolve(SHOTS, `${name}.faults.txt`), faults.join('\n') + (faults.length ? '\n' : ''));
    expect(faults).toEqual([]);
  });
});
