// Starts the service double in test mode on a free loopback port, serving a built client.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** A POST to the double's test controls, its JSON answer. */
export async function control(service, path, body) {
  const res = await fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status}`);
  return res.json();
}

/** The double's seeded people and conversations the benchmarks use. */
export const fixtureIds = {
  ana: '0b000000-0000-4000-8000-000000000001',
  bruno: '0b000000-0000-4000-8000-000000000002',
  convDirect: '0d000000-0000-4000-8000-000000000001',
  convOps: '0d000000-0000-4000-8000-000000000002',
  convPuerto: '0d000000-0000-4000-8000-000000000003',
};

export const sidebarRow = (id) => `a.side-conv[href="/c/${id}"]`;

/**
 * Clicks the conversation's sidebar row; the time from the click to the frame after its painted mark.
 * The open mark comes after the view's first commit, its layout and its effects, so it leaves out what
 * the user waits for first.
 */
export function timeOpen(page, id) {
  return page.evaluate(
    async ({ id, selector }) => {
      performance.clearMarks(`tolmur:chat-painted:${id}`);
      const clicked = performance.now();
      document.querySelector(selector).click();
      const painted = () => performance.getEntriesByName(`tolmur:chat-painted:${id}`).length > 0;
      while (!painted()) await new Promise((r) => requestAnimationFrame(r));
      const frame = await new Promise((r) => requestAnimationFrame(r));
      return frame - clicked;
    },
    { id, selector: sidebarRow(id) },
  );
}

/**
 * The page's script time (CDP ScriptDuration, in ms) from `send` to the second frame after an element
 * matching `selector` shows, a second after whatever came before: the answers to an earlier arrival
 * (its read marker) come within half a second and are not this one's. The page watches for the
 * element itself, since the driver's own polling would count as the page's script.
 */
export async function scriptUntilShown(page, cdp, selector, send) {
  await page.waitForTimeout(1000);
  await page.evaluate((selector) => {
    window.__benchShown = new Promise((resolve) => {
      const watch = new MutationObserver(() => {
        if (!document.querySelector(selector)) return;
        watch.disconnect();
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      });
      watch.observe(document.body, { childList: true, subtree: true });
    });
  }, selector);
  const scriptTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
  const before = await scriptTime();
  await send();
  await page.evaluate(() => window.__benchShown);
  return ((await scriptTime()) - before) * 1000;
}

/**
 * Types text into a field one character at a time, each as an input event: the page's script time of
 * each (React renders an input event's change before dispatchEvent returns) and the time to the next
 * painted frame.
 */
export function timeKeystrokes(page, selector, text) {
  return page.evaluate(
    async ([selector, typed]) => {
      const input = document.querySelector(selector);
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      const frames = [];
      const scripts = [];
      let value = '';
      for (const ch of typed) {
        value += ch;
        const start = performance.now();
        setter.call(input, value);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        scripts.push(performance.now() - start);
        await frame();
        frames.push(performance.now() - start);
      }
      return { frames, scripts };
    },
    [selector, text],
  );
}

/** Closes the open dialog with Escape and waits until no dialog is left. */
export async function closeModal(page) {
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.modal'));
}

/** Scrolls the list to the top until the first message is rendered, loading every older page. */
export function loadAll(page) {
  return page.locator('.conv-list').evaluate(async (list) => {
    while (!list.querySelector('.msg[data-seq="1"]')) {
      list.dispatchEvent(new WheelEvent('wheel', { bubbles: true, deltaY: -1000 }));
      list.scrollTop = 0;
      await new Promise((r) => requestAnimationFrame(r));
    }
  });
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
export const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
export const ms = (x) => `${x.toFixed(1)} ms`;

export function startService(dist) {
  const child = spawn(process.execPath, [join(root, 'testing/service/src/main.js'), '--port', '0', '--web', dist, '--test'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/listening on (\S+)/);
      if (m) ok({ url: m[1], stop: () => child.kill('SIGTERM') });
    });
    child.once('exit', (code) => fail(new Error(`service double exited (${code})`)));
  });
}

/**
 * Launches Debian's chromium and signs in as the demo user on a page whose bootstrap answers are
 * passed through `widen`, so a benchmark can measure the client against a large account.
 */
/** Debian's chromium, headless, as the benchmarks drive it; `args` adds switches (fake media, say). */
export function launchChromium(args = []) {
  const { chromium } = createRequire(join(root, 'web/package.json'))('playwright-core');
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', ...args],
  });
}

export async function signedInPage(service, widen, contextOptions = {}) {
  const browser = await launchChromium();
  const context = await browser.newContext({ locale: 'es-CO', ...contextOptions });
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.abort());
  await context.route(/\/api\/v1\/bootstrap(\?|$)/, async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, json: widen(await response.json()) });
  });
  const page = await context.newPage();
  await page.goto(service.url + '/login');
  await page.fill('input[type="email"]', 'ana@andes.test');
  await page.fill('input[type="password"]', 'clave-segura-2026');
  await page.click('form button[type="submit"]');
  return { browser, page };
}
