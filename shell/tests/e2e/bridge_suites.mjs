// Suites of the desktop bridge: the real web client inside the shell, talking to the service double
// over HTTPS on loopback with a certificate made for this run, which only the development build trusts.
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { request } from 'node:https';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openedUrls, secretLookup, sleep, waitFor, xprop } from './desktop.mjs';
import { launchShell } from './shell.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
// The web client of the e2e shell is built for this origin (`npm run build:shell-e2e` in web/).
const SERVICE_PORT = 47813;
const ANA = { id: '0b000000-0000-4000-8000-000000000001', email: 'ana@andes.test', password: 'clave-segura-2026' };
const OPS = '0d000000-0000-4000-8000-000000000002';
const BRUNO = '0b000000-0000-4000-8000-000000000002';

const configDir = (desktop) => join(desktop.config, 'com.tolmur.desktop');
const webApp = (binaries) => join(dirname(binaries.fixture), 'tolmur-e2e-web');
const clearSecret = () => spawnSync('secret-tool', ['clear', 'service', 'com.tolmur.desktop', 'user', 'refresh-token']);

// --- the service double ----------------------------------------------------------------------------

export async function startDouble() {
  const child = spawn(process.execPath, [join(repo, 'testing/service/src/main.js'), '--port', String(SERVICE_PORT), '--https', '--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  // A run that ends early must not leave the fixed port taken for the next one.
  const stopOnExit = () => child.kill('SIGTERM');
  process.once('exit', stopOnExit);
  child.once('exit', () => process.off('exit', stopOnExit));
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  await waitFor('the service double', () => {
    if (child.exitCode !== null) throw new Error(`the service double ended: ${err.trim()}`);
    return /listening on https:/.test(out);
  }, 15000, 50);
  const cert = out.match(/^certificate (\S+)/m)[1];
  const origin = `https://127.0.0.1:${SERVICE_PORT}`;
  const ca = readFileSync(cert);
  const fetchText = (url, { method = 'GET', body } = {}) =>
    new Promise((resolveAnswer, reject) => {
      const req = request(url, { method, ca, headers: body === undefined ? {} : { 'content-type': 'application/json' } }, (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (d) => (text += d));
        res.on('end', () => resolveAnswer({ status: res.statusCode, headers: res.headers, text }));
      });
      req.on('error', reject);
      req.end(body === undefined ? undefined : JSON.stringify(body));
    });
  return {
    origin,
    cert,
    fetchText,
    // The logged service requests, of every address or of those starting with `prefix`.
    requests: async (prefix) =>
      JSON.parse((await fetchText(`${origin}/__test/requests${prefix ? `?path=${encodeURIComponent(prefix)}` : ''}`)).text).requests,
    control: async (path, body) => {
      const answer = await fetchText(origin + path, { method: 'POST', body: body ?? {} });
      if (answer.status >= 300) throw new Error(`${path}: ${answer.status} ${answer.text}`);
      return JSON.parse(answer.text || 'null');
    },
    stop: () =>
      new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      }),
  };
}

// --- the shell with the real client ----------------------------------------------------------------

async function startClient({ binaries }, double) {
  const shell = await launchShell(webApp(binaries), { TOLMUR_TRUST_CERT: double.cert, TOLMUR_TRUST_HOST: '127.0.0.1' });
  await shell.waitForPage(() => !!document.querySelector('form input[type="email"], .shell'), 25000);
  return shell;
}

export async function suiteSetup(context, { signedIn = false } = {}) {
  if (!existsSync(webApp(context.binaries))) throw new Error(`${webApp(context.binaries)} is missing: build web/dist-shell-e2e first`);
  rmSync(configDir(context.desktop), { recursive: true, force: true });
  clearSecret();
  const double = await startDouble();
  // Tests receive a copy of the suite's state; what a test changes for the next ones lives in `client`.
  const client = {};
  try {
    client.shell = await startClient(context, double);
    if (signedIn) await signIn(client.shell);
  } catch (error) {
    await suiteTeardown({ client, double });
    throw error;
  }
  return { double, client };
}

export async function suiteTeardown({ client, double }) {
  client?.other?.kill();
  await client?.shell?.close();
  await double?.stop();
}

const isSignedIn = (shell) => shell.waitForPage(() => !!document.querySelector('.shell'), 20000);

export async function signIn(shell, who = ANA) {
  await shell.waitForPage(() => !!document.querySelector('form input[type="email"]'));
  await shell.value((email, password) => {
    const set = (input, value) => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set(document.querySelector('form input[type="email"]'), email);
    set(document.querySelector('form input[type="password"]'), password);
    document.querySelector('form button[type="submit"]').click();
  }, who.email, who.password);
  await isSignedIn(shell);
}

const pagePath = (shell) => shell.value(() => location.pathname + location.search);

// Waits until the page holds an element matching `selector`.
const pageShows = (shell, selector, timeoutMs = 20000) =>
  waitFor(selector, () => shell.value((s) => !!document.querySelector(s), selector), timeoutMs, 200);

// Moves the page to another of its routes the way its own links do.
const goTo = (shell, path) =>
  shell.value((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);

function secondStart(binaries, link) {
  return spawnSync(webApp(binaries), [link], { encoding: 'utf8', timeout: 10000 });
}

// Every value the page keeps in its own storage, as text.
const pageStorageText = (shell) =>
  shell.value(async () => {
    const texts = [document.cookie];
    for (const storage of [localStorage, sessionStorage]) {
      for (let i = 0; i < storage.length; i++) texts.push(storage.key(i), storage.getItem(storage.key(i)));
    }
    for (const { name } of await indexedDB.databases()) {
      const db = await new Promise((ok, fail) => {
        const open = indexedDB.open(name);
        open.onsuccess = () => ok(open.result);
        open.onerror = () => fail(open.error);
      });
      for (const store of db.objectStoreNames) {
        const all = await new Promise((ok, fail) => {
          const req = db.transaction(store).objectStore(store).getAll();
          req.onsuccess = () => ok(req.result);
          req.onerror = () => fail(req.error);
        });
        texts.push(JSON.stringify(all));
      }
      db.close();
    }
    return texts.join('\n');
  });

// --- the window from outside ------------------------------------------------------------------------

function clientWindow() {
  const ids = execFileSync('xdotool', ['search', '--classname', '^tolmur-e2e-web$'], { encoding: 'utf8' }).trim().split('\n');
  for (const id of ids) {
    const out = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
    if (!/Map State: IsViewable/.test(out) || !/"tolmur"/.test(out)) continue;
    const number = (label) => Number((out.match(new RegExp(`${label}:\\s+(-?\\d+)`)) ?? [])[1]);
    return {
      id,
      x: number('Absolute upper-left X'),
      y: number('Absolute upper-left Y'),
      width: number('Width'),
      height: number('Height'),
    };
  }
  return null;
}

export const visibleWindow = () => waitFor('the visible main window', () => clientWindow());
const netState = (id) => xprop(id, '_NET_WM_STATE');
const minimumSize = (id) => (xprop(id, 'WM_NORMAL_HINTS').match(/program specified minimum size: (\d+) by (\d+)/) ?? []).slice(1).map(Number);
const isUrgent = (id) => /urgency hint is set|Window is urgent/i.test(xprop(id, 'WM_HINTS')) || /_NET_WM_STATE_DEMANDS_ATTENTION/.test(netState(id));

// Mapped windows that belong to the program, menus included.
function mappedWindows() {
  const out = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' });
  return out.split('\n').map((line) => (line.match(/^\s+(0x[0-9a-f]+)/) ?? [])[1]).filter(Boolean).filter((id) => {
    try {
      return /Map State: IsViewable/.test(execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' }));
    } catch {
      return false;
    }
  });
}

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { stdio: 'ignore' });

// Right-clicks a point of the page; answers whether a menu window appeared (then closes it).
async function menuOpensAt(shell, selector) {
  const win = await visibleWindow();
  const at = await shell.value((s) => {
    const rect = document.querySelector(s).getBoundingClientRect();
    return { x: Math.round(rect.left + Math.min(20, rect.width / 2)), y: Math.round(rect.top + Math.min(10, rect.height / 2)) };
  }, selector);
  const before = new Set(mappedWindows());
  xdotool('mousemove', win.x + at.x, win.y + at.y);
  await sleep(150);
  xdotool('click', 3);
  await sleep(800);
  const opened = mappedWindows().some((id) => !before.has(id));
  if (opened) {
    xdotool('key', 'Escape');
    await sleep(300);
  }
  return opened;
}

// --- suites ----------------------------------------------------------------------------------------

const refreshToken = {
  name: 'refresh token in the credential store (real client)',
  setup: (context) => suiteSetup(context),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'signing in stores the token in the credential store and nowhere in the page',
      timeoutMs: 45000,
      async run({ client: { shell }, assert }) {
        assert.equal(secretLookup(), null);
        await signIn(shell);
        const token = await waitFor('the stored token', () => secretLookup());
        assert.ok(token.length > 10);
        const stored = await pageStorageText(shell);
        assert.ok(!stored.includes(token), 'the refresh token is in the page storage');
      },
    },
    {
      name: 'a restart signs in again from the stored token',
      timeoutMs: 60000,
      async run(context) {
        const { assert, client } = context;
        const before = secretLookup();
        await client.shell.close();
        client.shell = await startClient(context, context.double);
        await isSignedIn(client.shell);
        const after = await waitFor('the rotated token', () => {
          const now = secretLookup();
          return now && now !== before && now;
        });
        assert.ok(!(await pageStorageText(client.shell)).includes(after));
      },
    },
    {
      name: 'signing out removes the token',
      async run({ client: { shell }, assert }) {
        await shell.click('.rail-me');
        // The page speaks the browser's language: Spanish or English.
        await shell.waitForPage(() => [...document.querySelectorAll('.ctx-item')].some((e) => /Cerrar sesión|Sign out/.test(e.textContent)));
        await shell.value(() => [...document.querySelectorAll('.ctx-item')].find((e) => /Cerrar sesión|Sign out/.test(e.textContent)).click());
        await shell.waitForPage(() => location.pathname === '/login' && !!document.querySelector('form input[type="email"]'));
        await waitFor('the token to go', () => secretLookup() === null);
        assert.equal(secretLookup(), null);
      },
    },
  ],
};

const deepLinks = {
  name: 'deep links into the real client',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'a second start with tolmur://c/<id> opens that conversation in the running window',
      async run({ client: { shell }, binaries, assert }) {
        const second = secondStart(binaries, `tolmur://c/${OPS}`);
        assert.equal(second.status, 0, second.stderr);
        await shell.waitForPage(() => location.pathname.startsWith('/c/'), 10000);
        assert.equal(await pagePath(shell), `/c/${OPS}`);
        assert.equal((await shell.invoke('take_pending_path')).value, null);
      },
    },
    {
      name: "xdg-open 'tolmur://c/<id>' opens that conversation in the running window",
      async run({ client: { shell }, assert }) {
        await shell.value(() => {
          history.pushState(null, '', '/');
          dispatchEvent(new PopStateEvent('popstate'));
        });
        await shell.waitForPage(() => !location.pathname.startsWith('/c/'), 10000);
        const opened = spawnSync('xdg-open', [`tolmur://c/${OPS}`], { encoding: 'utf8', timeout: 10000 });
        assert.equal(opened.status, 0, opened.stderr);
        await shell.waitForPage(() => location.pathname.startsWith('/c/'), 10000);
        assert.equal(await pagePath(shell), `/c/${OPS}`);
      },
    },
    {
      name: 'a payload beginning with "//" is ignored',
      async run({ client: { shell }, binaries, assert }) {
        assert.equal(secondStart(binaries, 'tolmur:///evil.test/x').status, 0);
        // The event as the shell's bridge world hands it to the page.
        await shell.value(() => window.dispatchEvent(new CustomEvent('tolmur-shell-event', {
          detail: JSON.stringify({ event: 'tolmur:navigate', payload: '//evil.test/x' }),
        })));
        await sleep(800);
        assert.equal(await pagePath(shell), `/c/${OPS}`);
      },
    },
  ],
};

// The page changes its theme the way another tab of the site does: the stored preference and a
// storage event.
const changeTheme = (shell, pref) =>
  shell.value((p) => {
    if (p === 'system') localStorage.removeItem('tolmur:theme');
    else localStorage.setItem('tolmur:theme', p);
    window.dispatchEvent(new StorageEvent('storage', { key: 'tolmur:theme', newValue: p === 'system' ? null : p }));
  }, pref);

// Walking up from the bottom of column x, the first point whose element paints nothing of its own
// up to the element that paints the page's background.
const pageBackgroundPoint = (shell, x) =>
  shell.value((column) => {
    const page = getComputedStyle(document.body).backgroundColor;
    const showsPage = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const paint = getComputedStyle(e).backgroundColor;
        if (e === document.body || paint === page) return true;
        if (paint !== 'rgba(0, 0, 0, 0)' && paint !== 'transparent') return false;
      }
      return true;
    };
    for (let y = innerHeight - 20; y > innerHeight / 2; y -= 10) {
      const element = document.elementFromPoint(column, y);
      if (element && showsPage(element)) return { x: column, y };
    }
    return null;
  }, x);

const theme = {
  name: 'window theme follows the real client',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'each change writes the theme file once; the window and its background follow',
      timeoutMs: 45000,
      async run({ client: { shell }, desktop, assert }) {
        const file = join(configDir(desktop), 'theme');
        await waitFor('the first report', () => existsSync(file) && readFileSync(file, 'utf8') === 'system');
        for (const [pref, colour] of [['dark', '#151413'], ['light', '#f4f1ea']]) {
          await changeTheme(shell, pref);
          await waitFor(`the ${pref} theme file`, () => readFileSync(file, 'utf8') === pref);
          const written = statSync(file, { bigint: true }).mtimeNs;
          await changeTheme(shell, pref);
          await sleep(1200);
          assert.equal(statSync(file, { bigint: true }).mtimeNs, written, `the theme file was written again for ${pref}`);
          const win = await visibleWindow();
          const variant = execFileSync('xprop', ['-id', win.id, '_GTK_THEME_VARIANT'], { encoding: 'utf8' });
          if (pref === 'dark') assert.match(variant, /"dark"/);
          else assert.doesNotMatch(variant, /"dark"/);
          // Beside the assistant's bubble in the bottom right corner and clear of its shadow, at the
          // lowest point there that shows the page's own background rather than a card of the home page.
          const point = await pageBackgroundPoint(shell, win.width - 130);
          assert.ok(point, 'no point of the page background on the right');
          assert.equal(await shell.screenshotPixel(point.x, point.y), colour);
        }
      },
    },
  ],
};

async function engineModule() {
  const assets = join(repo, 'web/dist-shell-e2e/assets');
  const name = readdirSync(assets).find((f) => /^callEngine-.*\.js$/.test(f));
  if (!name) throw new Error('the call engine module is not in the e2e web build');
  return `/assets/${name}`;
}

// The engine's stand-in: the page's own engine module, given a whole live call as a join would give it
// (the call window draws every part of it).
const publishCall = async (shell, phase) =>
  shell.value(async (module, p) => {
    const engine = await import(module);
    engine.publishCall(p ? {
      call: { id: 'call-e2e', conversationId: '0d000000-0000-4000-8000-000000000002', kind: 'audio', activeUserIds: [] },
      phase: p,
      muted: false, camera: false, tiles: [], screens: [], sharing: false, captions: [], speaking: [], mutedUsers: [],
      audioInput: '', audioOutput: '', error: null, guest: false,
    } : null);
  }, await engineModule(), phase);

const callMini = {
  name: 'call mini window (real client)',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'closing the window during a live call brings it back small, bottom right, always on top',
      async run({ client, assert }) {
        const { shell } = client;
        const normal = await visibleWindow();
        assert.deepEqual([normal.width, normal.height], [1280, 820]);
        await publishCall(shell, 'live');
        execFileSync('wmctrl', ['-c', 'tolmur']);
        const mini = await waitFor('the mini window', () => {
          const win = clientWindow();
          return win && win.width === 400 && win.height === 340 && win;
        });
        assert.ok(mini.x + mini.width <= 1920 && mini.x >= 1920 - 420 - 60, `x ${mini.x}`);
        assert.ok(mini.y + mini.height <= 1080 && mini.y >= 1080 - 380 - 60, `y ${mini.y}`);
        assert.match(netState(mini.id), /_NET_WM_STATE_ABOVE/);
        assert.ok(await shell.value(() => document.documentElement.classList.contains('call-mini')));
        client.normal = normal;
      },
    },
    {
      name: 'switching back restores size, position and the 380x560 minimum',
      async run({ client: { shell, normal: before }, assert }) {
        await publishCall(shell, 'ended');
        await publishCall(shell, null);
        const restored = await waitFor('the normal window', () => {
          const win = clientWindow();
          return win && win.width === 1280 && win.height === 820 && win;
        });
        assert.ok(Math.abs(restored.x - before.x) <= 2 && Math.abs(restored.y - before.y) <= 2, JSON.stringify({ restored, before }));
        assert.doesNotMatch(netState(restored.id), /_NET_WM_STATE_ABOVE/);
        assert.deepEqual(minimumSize(restored.id), [380, 560]);
        assert.ok(!(await shell.value(() => document.documentElement.classList.contains('call-mini'))));
      },
    },
    {
      name: 'every way into a call is refused at once, before any call request',
      async run({ client: { shell }, double, assert }) {
        const outcomes = await shell.value(async (module, conversationId) => {
          const engine = await import(module);
          const attempts = [
            () => engine.startCall(conversationId, 'audio'),
            () => engine.joinCall('call-e2e', false),
            () => engine.startRoom('room-e2e'),
            () => engine.joinAsGuest('link-e2e', 'Eva', false),
            () => engine.joinRoomAsGuest('ABC123', 'Eva', false),
          ];
          const codes = [];
          for (const attempt of attempts) {
            try {
              await attempt();
              codes.push('joined');
            } catch (err) {
              codes.push(err?.code ?? String(err));
            }
          }
          return codes;
        }, await engineModule(), '0d000000-0000-4000-8000-000000000002');
        assert.deepEqual(outcomes, Array(5).fill('calls_unsupported'));
        const log = await double.requests();
        const callRequests = log.filter((e) => e.method === 'POST' && /\/(calls?|rooms|call-links|call-guests)(\/|$|\?)/.test(e.url));
        assert.deepEqual(callRequests.map((e) => `${e.method} ${e.url}`), []);
      },
    },
    {
      name: "a conversation's call button says calls do not work here, and asks the service nothing",
      async run({ client: { shell }, double, assert }) {
        await double.fetchText(`${double.origin}/__test/requests`, { method: 'DELETE' });
        await goTo(shell, `/c/${OPS}`);
        await shell.waitForPage(() => !!document.querySelector('.conv-head .call-buttons button'));
        await shell.click('.conv-head .call-buttons button');
        // The page speaks the system's language: English under the test session.
        await shell.waitForPage(() => /Calls don't work in this desktop version|Las llamadas no funcionan en esta versión de escritorio/.test(document.body.textContent));
        const log = await double.requests();
        const callRequests = log.filter((e) => e.method === 'POST' && /\/(calls?|rooms|call-links|call-guests)(\/|$|\?)/.test(e.url));
        assert.deepEqual(callRequests.map((e) => `${e.method} ${e.url}`), []);
      },
    },
    {
      name: 'closing the window without a call only hides it',
      async run({ assert }) {
        execFileSync('wmctrl', ['-c', 'tolmur']);
        await waitFor('the window to hide', () => clientWindow() === null);
        await sleep(1000);
        assert.equal(clientWindow(), null);
      },
    },
  ],
};

const attention = {
  name: 'attention request (real client)',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'a rising unread count with the focus sets no urgency hint',
      async run({ client: { shell }, double, assert }) {
        const win = await visibleWindow();
        xdotool('windowactivate', '--sync', win.id);
        await shell.waitForPage(() => document.hasFocus(), 5000);
        await double.control(`/__test/conversations/${OPS}/events`, { authorId: BRUNO, count: 1 });
        await sleep(2500);
        assert.equal(isUrgent(win.id), false);
      },
    },
    {
      name: 'a rising unread count while another window has the focus sets the urgency hint',
      async run({ client, double, assert }) {
        const { shell } = client;
        const win = await visibleWindow();
        client.other = spawn('xmessage', ['-name', 'other-window', 'otra ventana'], { stdio: 'ignore' });
        await waitFor('the other window', () => {
          const ids = spawnSync('xdotool', ['search', '--onlyvisible', '--classname', 'other-window'], { encoding: 'utf8' }).stdout.trim();
          if (!ids) return false;
          xdotool('windowactivate', ids.split('\n')[0]);
          return true;
        });
        await shell.waitForPage(() => !document.hasFocus(), 5000);
        await double.control(`/__test/conversations/${OPS}/events`, { authorId: BRUNO, count: 1 });
        await waitFor('the urgency hint', () => isUrgent(win.id), 10000);
        assert.ok(isUrgent(win.id));
      },
    },
  ],
};

const contextMenu = {
  name: 'web view context menu (real client)',
  setup: (context) => suiteSetup(context),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'does not open on plain page areas',
      async run({ client: { shell }, assert }) {
        assert.equal(await menuOpensAt(shell, 'h1, img'), false);
      },
    },
    {
      name: 'opens in an input',
      async run({ client: { shell }, assert }) {
        assert.equal(await menuOpensAt(shell, 'form input[type="email"]'), true);
      },
    },
    {
      name: 'opens on selected text',
      async run({ client: { shell }, assert }) {
        // Selected as a user does: a drag across the first line of a paragraph.
        const win = await visibleWindow();
        const line = await shell.value(() => {
          const target = [...document.querySelectorAll('p')].find((e) => e.textContent.trim().length > 20);
          target.id = 'selected-for-menu';
          const range = document.createRange();
          range.selectNodeContents(target);
          const rect = range.getClientRects()[0];
          return { left: Math.round(rect.left + 2), right: Math.round(rect.right - 2), y: Math.round(rect.top + rect.height / 2) };
        });
        xdotool('mousemove', win.x + line.left, win.y + line.y, 'mousedown', 1);
        await sleep(100);
        xdotool('mousemove', win.x + line.right, win.y + line.y);
        await sleep(100);
        xdotool('mouseup', 1);
        await shell.waitForPage(() => getSelection().toString().length > 5, 5000);
        assert.equal(await menuOpensAt(shell, '#selected-for-menu'), true);
      },
    },
  ],
};

const singleSignOn = {
  name: 'single sign-on (real client)',
  setup: (context) => suiteSetup(context),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'opens the provider in the system browser and the tolmur:// return signs in in the running window',
      timeoutMs: 45000,
      async run({ client: { shell }, desktop, binaries, double, assert }) {
        writeFileSync(desktop.urlRecord, '');
        // The address goes to the system's opener only after a click of the user.
        await shell.value(() => [...document.querySelectorAll('button')].find((b) => /Continuar con Google|Continue with Google/.test(b.textContent)).setAttribute('data-e2e', 'google'));
        await shell.realClick('[data-e2e="google"]');
        const opened = await waitFor('the provider address', () => openedUrls(desktop)[0]);
        const start = new URL(opened);
        assert.equal(start.origin + start.pathname, `${double.origin}/api/v1/auth/google/start`);
        assert.equal(start.searchParams.get('redirect_scheme'), 'tolmur');
        assert.equal(start.searchParams.get('code_challenge_method'), 'S256');

        // The system browser's part: choose the account, follow the provider back.
        const chooser = await double.fetchText(opened);
        const account = chooser.text.match(new RegExp(`href="([^"]+)" data-email="${ANA.email}"`))[1].replace(/&amp;/g, '&');
        const back = await double.fetchText(double.origin + account);
        assert.equal(back.status, 302);
        assert.match(back.headers.location, /^tolmur:\/\/auth\/callback\?code=/);

        const second = secondStart(binaries, back.headers.location);
        assert.equal(second.status, 0, second.stderr);
        await isSignedIn(shell);
        await waitFor('the stored token', () => secretLookup());
      },
    },
  ],
};

const outsideFrame = {
  name: 'a frame of another origin (real client)',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'finds no message handler, gets no secret with or without a key and cannot touch the page',
      async run({ client: { shell }, double, assert }) {
        const token = await waitFor('the stored token', () => secretLookup());
        const seen = await shell.value((src) => new Promise((resolveReport, reject) => {
          const frame = document.createElement('iframe');
          window.addEventListener('message', (event) => {
            if (event.source !== frame.contentWindow || !event.data) return;
            // Whatever key the page holds, the frame may try it.
            if (event.data.tolmurFrameReady) frame.contentWindow.postMessage({ tolmurKey: window.__TOLMUR_SHELL__.key ?? 'f'.repeat(64) }, '*');
            if (event.data.tolmurFrame) resolveReport({ report: event.data.tolmurFrame, pageKey: 'key' in window.__TOLMUR_SHELL__ });
          });
          frame.onerror = () => reject('the frame failed to load');
          frame.src = src;
          document.body.append(frame);
        }), `${double.origin}/__test/frame`);
        const { report } = seen;
        assert.equal(seen.pageKey, false, 'the page object holds a key');
        assert.equal(report.handler, 'undefined');
        assert.equal(report.withKey.ok, false, JSON.stringify(report.withKey));
        assert.equal(report.withoutKey.ok, false, JSON.stringify(report.withoutKey));
        assert.equal(report.parentBridge.ok, false, JSON.stringify(report.parentBridge));
        assert.deepEqual(report.parentDocument, { ok: false, error: 'SecurityError' });
        assert.ok(!JSON.stringify(report).includes(token), 'the frame got the refresh token');
        assert.match(await pagePath(shell), /^\//);
        assert.equal((await shell.invoke('secret_get')).value, token);
      },
    },
  ],
};

const drive = {
  name: 'drive files (real client)',
  setup: (context) => suiteSetup(context, { signedIn: true }),
  teardown: suiteTeardown,
  tests: [
    {
      name: "opening a file hands its address to the system's opener, and that address serves the file",
      async run({ client: { shell }, desktop, double, assert }) {
        const file = await double.control('/__test/drive/files', {
          userId: ANA.id, name: 'leeme.txt', contentType: 'text/plain', base64: Buffer.from('hola drive').toString('base64'),
        });
        await goTo(shell, '/archivos');
        await shell.waitForPage(() => !!document.querySelector('.drive-file .drive-row-main'));
        writeFileSync(desktop.urlRecord, '');
        await shell.click('.drive-file .drive-row-main');
        const opened = await waitFor('the opened address', () => openedUrls(desktop)[0]);
        const links = (await double.requests(`/api/v1/drive/files/${file.id}/link`)).filter((r) => r.method === 'GET');
        assert.deepEqual(links.map((r) => r.status), [200]);
        assert.match(opened, new RegExp(`^${double.origin}/api/v1/drive/open/[0-9a-f-]{36}$`));
        // The system browser opens it without the page's session.
        const served = await double.fetchText(opened);
        assert.equal(served.status, 200);
        assert.equal(served.text, 'hola drive');
        // No second web view: the page stays where it was.
        assert.equal(await pagePath(shell), '/archivos');
        assert.deepEqual(openedUrls(desktop), [opened]);
      },
    },
  ],
};

// The page's policy violations from now on, kept where the checks can read them.
const countViolations = (shell) =>
  shell.value(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  });

// Waits until the drawn canvas of a page of the open PDF holds anything but white.
const pageInked = (shell, number) =>
  waitFor(`page ${number} drawn with ink`, () => shell.value((n) => {
    const canvas = document.querySelector(`.sign-page[data-page="${n}"] canvas[data-rendered]`);
    if (!canvas) return false;
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    for (let i = 0; i < data.length; i += 4) if (data[i] < 200 || data[i + 1] < 200 || data[i + 2] < 200) return true;
    return false;
  }, number), 30000, 200);

// Leaves the PDF screen if it is open (it holds no marks, so nothing asks first).
async function closePdf(shell) {
  await shell.value(() => document.querySelector('.sign-screen .sign-bar .icon-btn')?.click());
  await shell.waitForPage(() => !document.querySelector('.sign-screen'));
}

// A suite that starts in the operations chat: `prepare` seeds the double before Ana signs in, and
// the chat is open once `shown` is on the page. A failed start ends what it started.
async function chatSuiteSetup(context, shown, prepare) {
  const state = await suiteSetup(context);
  const { double, client } = state;
  try {
    await prepare(double, client);
    await signIn(client.shell);
    await goTo(client.shell, `/c/${OPS}`);
    await pageShows(client.shell, shown);
  } catch (error) {
    await suiteTeardown(state);
    throw error;
  }
  return state;
}

const pdfMessageRow = `#msg-${OPS}-1 .att-file`;

const pdf = {
  name: 'PDF attachments (real client)',
  setup: (context) =>
    chatSuiteSetup(context, pdfMessageRow, async (double, client) => {
      // Bruno's two-page PDF is the chat's whole history before Ana's page loads it.
      const stored = await double.control('/__test/pdf', { kind: 'two-pages', name: 'contrato.pdf', ownerId: BRUNO, conversationId: OPS });
      await double.control(`/__test/conversations/${OPS}/seed`, { messages: [{ authorId: BRUNO, body: 'firma por favor', attachmentIds: [stored.id] }] });
      await double.control('/__test/signatures', { userId: ANA.id, signatures: [{ width: 1200, height: 400 }] });
      client.stored = stored;
    }),
  teardown: suiteTeardown,
  tests: [
    {
      name: 'opens under the shell policy, draws page 1 and raises no policy violation',
      timeoutMs: 45000,
      async run({ client: { shell }, assert }) {
        await countViolations(shell);
        await shell.click(`${pdfMessageRow} .att-chip-btn`);
        await pageInked(shell, 1);
        assert.equal(await shell.value(() => document.querySelectorAll('.sign-page').length), 2);
        assert.deepEqual(await shell.value(() => window.__violations), []);
        await closePdf(shell);
      },
    },
    {
      name: 'signing it posts the signed file as a reply to the chat',
      timeoutMs: 60000,
      async run({ client: { shell, stored }, double, assert }) {
        await closePdf(shell);
        await countViolations(shell);
        await shell.click(`${pdfMessageRow} .att-sign`);
        await shell.waitForPage(() => !!document.querySelector('.sign-page[data-page="1"] canvas[data-rendered]') && !document.querySelector('.sign-add-signature').disabled, 30000);
        await shell.click('.sign-add-signature');
        await shell.waitForPage(() => !!document.querySelector('.sig-tile-use'));
        await shell.click('.sig-tile-use');
        await shell.waitForPage(() => document.querySelectorAll('.sign-mark').length === 1);
        // Leaves the placed mark for the bar that finishes.
        await shell.value(() => [...document.querySelectorAll('.sign-tools button')].find((b) => b.textContent.startsWith('✓')).click());
        await shell.waitForPage(() => !!document.querySelector('.sign-finish:not([disabled])'));
        await shell.click('.sign-finish');
        await shell.waitForPage(() => !!document.querySelector('.sign-send:not([disabled])'));
        await shell.click('.sign-send');
        await shell.waitForPage(() => !document.querySelector('.sign-screen'), 30000);

        const posts = (await double.requests(`/api/v1/attachments/${stored.id}/sign`)).filter((r) => r.method === 'POST');
        assert.deepEqual(posts.map((r) => r.status), [200]);
        const { messages } = JSON.parse((await double.fetchText(`${double.origin}/__test/conversations/${OPS}/messages`)).text);
        const original = messages.find((m) => m.attachments?.some((a) => a.id === stored.id));
        const replies = messages.filter((m) => m.attachments?.some((a) => a.name === 'contrato-firmado.pdf'));
        assert.equal(replies.length, 1);
        assert.equal(replies[0].replyTo, original.id);
        assert.equal(replies[0].authorId, ANA.id);
        // The reply reaches the open chat.
        await shell.waitForPage(() => [...document.querySelectorAll('.file-chip')].some((chip) => chip.textContent.includes('contrato-firmado.pdf')), 15000);
        assert.deepEqual(await shell.value(() => window.__violations), []);
      },
    },
  ],
};

// The system clipboard as other programs read it.
const clipboardText = () => {
  try {
    return execFileSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8', timeout: 3000, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
};

// Opens a message row's menu and marks its entry named in either language, for the driver to click:
// a real click is what lets the page write the clipboard and raise a native confirmation.
async function pickMessageMenuEntry(shell, seq, names) {
  // Toasts sit above menus: a toast left by the previous step would take the click of a low entry.
  await shell.value(() => document.querySelectorAll('.toasts .toast-x').forEach((close) => close.click()));
  await waitFor('no toast left', () => shell.value(() => !document.querySelector('.toasts .toast')), 10000, 200);
  await shell.value((selector) => {
    const target = document.querySelector(selector);
    const box = target.getBoundingClientRect();
    target.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2, clientX: box.left + 10, clientY: box.top + 10 }));
  }, `#msg-${OPS}-${seq} .msg-main`);
  await waitFor('the entry of the message menu', () => shell.value((wanted) => {
    const entry = [...document.querySelectorAll('.ctx-menu .ctx-item')].find((item) => wanted.some((name) => item.textContent.includes(name)));
    // A long menu scrolls inside itself; the driver's click lands only on an entry in its view.
    entry?.scrollIntoView({ block: 'nearest' });
    entry?.setAttribute('data-e2e-pick', '');
    return !!entry;
  }, names), 10000, 200);
  await shell.click('[data-e2e-pick]');
}

const messageActions = {
  name: 'message actions (real client)',
  setup: (context) =>
    chatSuiteSetup(context, `#msg-${OPS}-1 .msg-main`, (double) =>
      double.control(`/__test/conversations/${OPS}/seed`, { messages: [{ authorId: ANA.id, body: 'para borrar' }] })),
  teardown: suiteTeardown,
  tests: [
    {
      name: "copying a message's link puts the service's own address on the system clipboard, not the page's scheme",
      async run({ client: { shell }, double, assert }) {
        // The suite's own X server starts with an empty clipboard.
        assert.equal(clipboardText(), '');
        await pickMessageMenuEntry(shell, 1, ['Copiar enlace', 'Copy link']);
        const copied = await waitFor('the copied link', () => clipboardText() || null, 10000, 200);
        assert.ok(copied.startsWith(`${double.origin}/c/${OPS}`), copied);
        assert.doesNotMatch(copied, /^tolmur:/);
      },
    },
    {
      name: 'deleting asks with the native confirmation, and once accepted the row reads deleted',
      async run({ client: { shell }, double, assert }) {
        await pickMessageMenuEntry(shell, 1, ['Eliminar', 'Delete']);
        const question = await waitFor('the confirmation', async () => {
          try {
            return await shell.alertText();
          } catch {
            return null;
          }
        }, 10000, 200);
        assert.match(question, /Mensaje eliminado|Message deleted/);
        await shell.acceptAlert();
        await waitFor('the row read deleted', () => shell.value(
          (selector) => /Mensaje eliminado|Message deleted/.test(document.querySelector(selector)?.textContent ?? ''),
          `#msg-${OPS}-1 .msg-body`,
        ), 15000, 200);
        const deletes = (await double.requests('/api/v1/messages/')).filter((r) => r.method === 'DELETE');
        assert.deepEqual(deletes.map((r) => r.status), [200]);
      },
    },
  ],
};

/** Today's date in the local calendar, as the report's file name carries it. */
const localToday = () => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
};

const taskReport = {
  name: 'task report (real client)',
  async setup(context) {
    const state = await suiteSetup(context);
    const { double, client } = state;
    try {
      await double.control('/__test/issues', { createdBy: ANA.id, conversationId: OPS, title: '=SUM(1)', assigneeIds: [ANA.id] });
      await signIn(client.shell);
      await goTo(client.shell, '/asuntos');
      await pageShows(client.shell, '.issues-board[data-loaded="1"] .issues-toolbar');
      await client.shell.value(() => [...document.querySelectorAll('.issues-toolbar button')].find((b) => /Reporte|Report/.test(b.textContent)).click());
      await pageShows(client.shell, '.modal .task-report');
    } catch (error) {
      await suiteTeardown(state);
      throw error;
    }
    return state;
  },
  teardown: suiteTeardown,
  tests: [
    {
      name: 'printing meets the refusal text, since the shell opens no second window',
      async run({ client: { shell }, assert }) {
        await shell.value(() => [...document.querySelectorAll('.task-report button')].find((b) => /Imprimir|Print/.test(b.textContent)).click());
        const refusal = await waitFor('the refusal', () => shell.value(() => document.querySelector('.task-report [role="alert"]')?.textContent || null), 10000, 200);
        assert.match(refusal, /Permite abrir la ventana del reporte|Allow the report window/);
      },
    },
    {
      name: 'the CSV lands in the Downloads folder under its dated name, guarded and with its BOM',
      timeoutMs: 45000,
      async run({ client: { shell }, desktop, assert }) {
        const name = `tolmur-tareas-${localToday()}.csv`;
        rmSync(join(desktop.downloads, name), { force: true });
        await shell.value(() => [...document.querySelectorAll('.task-report button')].find((b) => b.textContent.trim() === 'CSV').click());
        // The file appears as soon as the download starts; it is whole once it ends with its last line.
        const whole = () => {
          const bytes = existsSync(join(desktop.downloads, name)) ? readFileSync(join(desktop.downloads, name)) : null;
          return bytes && bytes.length > 3 && bytes.toString('utf8').endsWith('\r\n') ? bytes : null;
        };
        const bytes = await waitFor('the saved report', whole, 20000, 200);
        assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
        assert.match(bytes.toString('utf8'), /"'=SUM\(1\)"/);
      },
    },
  ],
};

export const bridgeSuites = [outsideFrame, refreshToken, deepLinks, theme, callMini, attention, contextMenu, singleSignOn, drive, pdf, messageActions, taskReport];
