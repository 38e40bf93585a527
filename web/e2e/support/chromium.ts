import { existsSync } from 'node:fs';
import type { LaunchOptions } from 'playwright-core';

// Debian's headless build of chromium draws no browser window of its own: a test's page load and
// clicks cost it about half the processor time of the full browser in headless mode. The full browser
// stands in where that build is not installed.
const HEADLESS_SHELL = '/usr/lib/chromium/chromium-headless-shell';
const FULL_BROWSER = '/usr/bin/chromium';
const executablePath = process.env.CHROMIUM_PATH ?? (existsSync(HEADLESS_SHELL) ? HEADLESS_SHELL : FULL_BROWSER);

const args = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Debian's chromium, headless, with nothing that reaches outside this machine. */
export const chromiumOptions: LaunchOptions = { executablePath, headless: true, args };

/**
 * The full browser, for what the headless build leaves out: its PDF viewer (a PDF opened in a new tab
 * stays blank there) and a held microphone button's recording.
 */
export const fullChromiumOptions: LaunchOptions = { executablePath: process.env.CHROMIUM_PATH ?? FULL_BROWSER, headless: true, args };
