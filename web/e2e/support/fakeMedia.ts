// A chromium of a test file's own whose microphone and camera are fake devices granted without a
// prompt (fake media devices are switches of the whole browser), closed after the file, with the
// double reset before each test.
import { chromium, type Browser } from 'playwright-core';
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { chromiumOptions } from './chromium';

export function withFakeMediaBrowser(reset: () => Promise<unknown>, ...extraArgs: string[]): () => Browser {
  let browser: Browser | null = null;
  beforeAll(async () => {
    const args = [...(chromiumOptions.args ?? []), '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', ...extraArgs];
    browser = await chromium.launch({ ...chromiumOptions, args });
  });
  afterAll(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    await reset();
  });
  return () => browser!;
}
