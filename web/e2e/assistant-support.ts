// Shared steps of the assistant's browser tests: a chromium with a fake microphone, a recording
// stand-in for speech synthesis (headless chromium has no voices), and the double's assistant controls.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { ids, layoutPage, type PageOptions } from './layout-support';
import { chromiumOptions } from './support/chromium';
import { double } from './support/double';

export { ids };
export const service = () => double(serviceUrl());

/** What qx answers next: turns of the panel, transcriptions, answers in chats, its delay there. */
export const scriptAssistant = (body: Record<string, unknown>) => control('/__test/assistant', body);

/** One chromium for the file, with the fake microphone switches, and a fresh double before every test. */
export function assistantBrowser(): () => Browser {
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await chromium.launch({
      ...chromiumOptions,
      args: [...(chromiumOptions.args ?? []), '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream'],
    });
  });
  afterAll(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    await service().reset();
  });
  return () => browser!;
}

/** Replaces speech synthesis by one that keeps what it was asked, and counts the recorder's bytes. */
function installStandIns() {
  const log: { op: 'speak' | 'cancel'; text?: string; lang?: string }[] = [];
  const synth = {
    speaking: false,
    pending: false,
    paused: false,
    speak: (u: SpeechSynthesisUtterance) => log.push({ op: 'speak', text: u.text, lang: u.lang }),
    cancel: () => log.push({ op: 'cancel' }),
    pause: () => undefined,
    resume: () => undefined,
    getVoices: () => [],
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  const w = window as unknown as { spoken: typeof log; recordedBytes: number };
  w.spoken = log;
  w.recordedBytes = 0;
  const start = MediaRecorder.prototype.start;
  MediaRecorder.prototype.start = function (this: MediaRecorder, slice?: number) {
    this.addEventListener('dataavailable', (event) => (w.recordedBytes += event.data.size));
    return start.call(this, slice);
  };
}

export function assistantPage(browser: Browser, options: PageOptions = {}): Promise<Page> {
  return layoutPage(browser, {
    ...options,
    prepare: async (context) => {
      await context.addInitScript(installStandIns);
      await options.prepare?.(context);
    },
  });
}

export const spoken = (page: Page) => page.evaluate(() => (window as unknown as { spoken: { op: string; text?: string; lang?: string }[] }).spoken);
export const recordedBytes = (page: Page) => page.evaluate(() => (window as unknown as { recordedBytes: number }).recordedBytes);

export const bubble = (page: Page) => page.locator('.qx-bubble-btn');
export const panel = (page: Page) => page.locator('.qx-panel');
export const consentDialog = (page: Page) => page.locator('.modal', { has: page.locator('.qx-consent') });

/** Presses the bubble for exactly `ms` on the page's stopped clock. */
export async function pressBubble(page: Page, ms: number): Promise<void> {
  const box = await bubble(page).boundingBox();
  if (!box) throw new Error('no bubble');
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.clock.runFor(ms);
  await page.mouse.up();
}
