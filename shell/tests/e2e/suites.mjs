// The shell's end-to-end suites, named after the native surface each one covers.
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  clearNotifications, endEarlierShells, isRunning, notificationBodies, openedUrls, processIdentity, secretLookup, sleep,
  waitFor, windowInfo, xprop,
} from './desktop.mjs';
import { devRunSuite } from './dev_suites.mjs';
import { raceBytes } from './frame-server.mjs';
import { instanceSuites } from './instance_suites.mjs';
import { launchShell } from './shell.mjs';

const configDir = (desktop) => join(desktop.config, 'com.tolmur.desktop');

function writeThemeFile(desktop, text) {
  const dir = configDir(desktop);
  rmSync(dir, { recursive: true, force: true });
  if (text === null) return;
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'theme'), text);
}

async function fixtureShell({ desktop, frames, binaries }) {
  const shell = await launchShell(binaries.fixture, { TOLMUR_TRUST_CERT: frames.cert, TOLMUR_TRUST_HOST: '127.0.0.1' });
  await shell.waitForPage(() => document.readyState === 'complete' && window.fixture && window.fixture.loaded);
  return { shell, desktop };
}

const closeShell = async ({ shell }) => shell?.close();

// The web view's first frame can still be undrawn (black, a colour no theme has) when the page reports
// it has loaded, most on a loaded machine: read the pixel once something is drawn there.
const drawnPixel = (shell, x, y) =>
  waitFor(`a drawn pixel at ${x},${y}`, async () => {
    const colour = await shell.screenshotPixel(x, y);
    return colour !== '#000000' && colour;
  });

const mainWindow = {
  name: 'main window',
  async setup(context) {
    writeThemeFile(context.desktop, ' dark \n');
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    {
      name: 'is titled "tolmur" at 1280x820 with a minimum of 380x560',
      async run({ assert }) {
        const info = await waitFor('the main window', () => windowInfo('tolmur'));
        assert.equal(info.width, 1280);
        assert.equal(info.height, 820);
        assert.match(xprop(info.id, '_NET_WM_NAME'), /= "tolmur"/);
        assert.match(xprop(info.id, 'WM_NORMAL_HINTS'), /program specified minimum size: 380 by 560/);
      },
    },
    {
      name: 'starts dark on #151413 when the theme file says dark',
      async run({ shell, assert }) {
        assert.equal(await drawnPixel(shell, 900, 700), '#151413');
      },
    },
  ],
};

const lightStart = {
  name: 'main window without a theme file',
  async setup(context) {
    writeThemeFile(context.desktop, null);
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    {
      name: 'follows the light system theme on #f4f1ea',
      async run({ shell, assert }) {
        assert.equal(await drawnPixel(shell, 900, 700), '#f4f1ea');
      },
    },
  ],
};

const bridge = {
  name: 'command bridge',
  async setup(context) {
    writeThemeFile(context.desktop, null);
    spawnSync('secret-tool', ['clear', 'service', 'com.tolmur.desktop', 'user', 'refresh-token']);
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    {
      name: 'the bridge object is frozen and holds no key',
      async run({ shell, assert }) {
        const seen = await shell.value(() => ({
          frozen: Object.isFrozen(window.__TOLMUR_SHELL__),
          members: Object.keys(window.__TOLMUR_SHELL__).sort(),
          key: 'key' in window.__TOLMUR_SHELL__,
          replaced: (() => { try { window.__TOLMUR_SHELL__ = null; } catch (_) {} return typeof window.__TOLMUR_SHELL__; })(),
        }));
        assert.equal(seen.frozen, true);
        assert.deepEqual(seen.members, ['invoke', 'listen']);
        assert.equal(seen.key, false);
        assert.equal(seen.replaced, 'object');
      },
    },
    {
      name: 'secret_set then secret_get gives the token, stored in the keyring',
      async run({ shell, assert }) {
        assert.deepEqual(await shell.invoke('secret_set', { value: 't1' }), { ok: true, value: null });
        assert.deepEqual(await shell.invoke('secret_get'), { ok: true, value: 't1' });
        assert.equal(secretLookup(), 't1');
      },
    },
    {
      name: 'copy_image of [1,2,3] rejects with the plain string "Invalid PNG"',
      async run({ shell, assert }) {
        assert.deepEqual(await shell.invoke('copy_image', { png: [1, 2, 3] }), {
          ok: false, error: 'Invalid PNG', type: 'string',
        });
      },
    },
    {
      name: 'set_theme keeps the preference exactly as sent in the theme file',
      async run({ shell, desktop, assert }) {
        assert.deepEqual(await shell.invoke('set_theme', { pref: ' dark ', dark: true }), { ok: true, value: null });
        assert.equal(readFileSync(join(configDir(desktop), 'theme'), 'utf8'), ' dark ');
      },
    },
    {
      name: 'plugin:window|set_title rejects',
      async run({ shell, assert }) {
        const answer = await shell.invoke('plugin:window|set_title', { value: 'x' });
        assert.equal(answer.ok, false);
        assert.equal(answer.type, 'string');
      },
    },
    {
      name: 'plugin:app|version gives 0.3.20',
      async run({ shell, assert }) {
        assert.deepEqual(await shell.invoke('plugin:app|version'), { ok: true, value: '0.3.20' });
      },
    },
    {
      name: 'open_url rejects a file address and hands an https one to the system',
      async run({ shell, desktop, assert }) {
        await shell.realClick('#ready');
        const refused = await shell.invoke('plugin:opener|open_url', { url: 'file:///etc/passwd' });
        assert.equal(refused.ok, false);
        await shell.realClick('#ready');
        assert.deepEqual(await shell.invoke('plugin:opener|open_url', { url: 'https://example.test/abrir' }), {
          ok: true, value: null,
        });
        await waitFor('the recorded address', () => openedUrls(desktop).includes('https://example.test/abrir'));
        assert.ok(!openedUrls(desktop).some((u) => u.startsWith('file:')));
      },
    },
    {
      name: 'open_url without a click of the user, or a second time after one, opens nothing',
      async run({ shell, desktop, assert }) {
        const before = openedUrls(desktop).length;
        const alone = await shell.invoke('plugin:opener|open_url', { url: 'https://example.test/sola' });
        assert.deepEqual(alone, { ok: false, error: 'an outside address opens only after a click', type: 'string' });
        // A click the page's script makes is no click of the user.
        await shell.value(() => document.getElementById('ready').click());
        assert.equal((await shell.invoke('plugin:opener|open_url', { url: 'https://example.test/guion' })).ok, false);
        await shell.realClick('#ready');
        assert.equal((await shell.invoke('plugin:opener|open_url', { url: 'https://example.test/una' })).ok, true);
        assert.equal((await shell.invoke('plugin:opener|open_url', { url: 'https://example.test/otra' })).ok, false);
        await waitFor('the one address', () => openedUrls(desktop).length > before);
        await sleep(500);
        assert.deepEqual(openedUrls(desktop).slice(before), ['https://example.test/una']);
      },
    },
    {
      name: "a page script's click, dispatched click and ctrl-click on outside links open nothing; a real click opens once",
      async run({ shell, desktop, assert }) {
        const before = openedUrls(desktop).length;
        await shell.value(() => {
          document.getElementById('outside-blank').click();
          document.getElementById('outside-blank').dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, view: window }));
          document.getElementById('same-window').dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true, view: window }));
        });
        await sleep(1500);
        assert.deepEqual(openedUrls(desktop).slice(before), []);
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
        await shell.realClick('#outside-blank');
        await waitFor('the clicked link', () => openedUrls(desktop).length > before);
        await sleep(800);
        assert.deepEqual(openedUrls(desktop).slice(before), ['https://example.test/outside']);
      },
    },
    {
      name: "the page's own scripts see no message handler to post to",
      async run({ shell, assert }) {
        const seen = await shell.value(() => typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tolmur));
        assert.equal(seen, 'undefined');
      },
    },
    {
      name: 'a page notification is shown by the notification server',
      async run({ shell, assert }) {
        clearNotifications();
        const permission = await shell.value(() => {
          new Notification('Mensaje nuevo', { body: 'Hola desde la página' });
          return Notification.permission;
        });
        assert.equal(permission, 'granted');
        await waitFor('the notification', () =>
          notificationBodies().some((n) => n.summary === 'Mensaje nuevo' && n.body === 'Hola desde la página'));
      },
    },
    {
      name: 'a notification body with markup is shown as the text it is',
      async run({ shell, assert }) {
        clearNotifications();
        const body = '<b>x</b> & <a href="y">z</a>';
        await shell.value((b) => { new Notification('Marcas', { body: b }); }, body);
        const shown = await waitFor('the notification', () => notificationBodies().find((n) => n.summary === 'Marcas'));
        assert.equal(shown.shown, `Marcas\n${body}`);
      },
    },
    {
      name: 'an outside link with target _blank opens in the system browser; the page stays',
      async run({ shell, desktop, assert }) {
        await shell.click('#outside-blank');
        await waitFor('the recorded link', () => openedUrls(desktop).includes('https://example.test/outside'));
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
      },
    },
    {
      name: 'a plain outside link opens in the system browser; the page stays',
      async run({ shell, desktop, assert }) {
        await shell.click('#same-window');
        await waitFor('the recorded link', () => openedUrls(desktop).includes('https://example.test/same-window'));
        await sleep(300);
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
      },
    },
    {
      name: 'a file link opens nowhere',
      async run({ shell, desktop, assert }) {
        await shell.click('#outside-file');
        await sleep(800);
        assert.ok(!openedUrls(desktop).some((u) => u.startsWith('file:')));
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
      },
    },
  ],
};

const page = {
  name: 'page security',
  async setup(context) {
    writeThemeFile(context.desktop, null);
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    {
      name: 'an inline script does not run under the content security policy',
      async run({ shell, assert }) {
        const fixture = await shell.value(() => window.fixture);
        assert.equal(fixture.inlineRan, undefined);
        assert.ok(fixture.violations.some((d) => d.startsWith('script-src')));
      },
    },
    {
      name: 'getUserMedia with audio and video resolves on the app page',
      async run({ shell, assert }) {
        const kinds = await shell.value(async () => {
          const stream = await navigator.mediaDevices.getUserMedia({ audio: true, video: true });
          const found = stream.getTracks().map((t) => t.kind).sort();
          stream.getTracks().forEach((t) => t.stop());
          return found;
        });
        assert.deepEqual(kinds, ['audio', 'video']);
      },
    },
    {
      name: 'a frame of another origin gets neither the bridge nor the microphone',
      async run({ shell, frames, desktop, assert }) {
        const report = await shell.value((src) => new Promise((resolve, reject) => {
          window.addEventListener('message', (event) => {
            if (event.data && event.data.tolmurFrame) resolve(event.data.tolmurFrame);
          });
          const frame = document.createElement('iframe');
          frame.src = src;
          frame.onerror = () => reject('frame failed to load');
          document.getElementById('frames').append(frame);
        }), `${frames.origin}/frame.html`);
        assert.equal(report.bridge, 'undefined');
        assert.notEqual(report.microphone, 'granted');
        assert.ok(!openedUrls(desktop).some((u) => u.startsWith(frames.origin)), 'the frame went to the browser');
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
      },
    },
  ],
};

// Ways a page could take the main window to an outside address without the user.
const leaveWithoutUser = {
  'location.href': (to) => { location.href = to; },
  'location.assign': (to) => { location.assign(to); },
  'a meta refresh': (to) => {
    const meta = document.createElement('meta');
    meta.httpEquiv = 'refresh';
    meta.content = `0;url=${to}`;
    document.head.append(meta);
  },
  'a form posted to https': (to) => {
    const form = document.createElement('form');
    form.method = 'post';
    form.action = to;
    document.body.append(form);
    form.submit();
  },
  'window.open': (to) => { window.open(to); },
  'a top-level data: document asking for the microphone': () => {
    location.href = 'data:text/html,<script>navigator.mediaDevices.getUserMedia({audio:true}).then(() => document.title = "granted")</script>';
  },
};

const navigation = {
  name: 'navigation',
  async setup(context) {
    writeThemeFile(context.desktop, null);
    writeFileSync(context.desktop.urlRecord, '');
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    ...Object.entries(leaveWithoutUser).map(([way, leave]) => ({
      name: `${way} leaves the app on its page and opens nothing`,
      async run({ shell, frames, desktop, assert }) {
        const before = openedUrls(desktop).length;
        const to = `${frames.origin}/frame.html?${encodeURIComponent(way)}`;
        // A mark the same document keeps: a reload of the page would lose it.
        await shell.value(() => { window.stayedMark = true; });
        await shell.value(leave, to);
        await sleep(1500);
        const seen = await shell.value(() => ({ href: location.href, mark: window.stayedMark === true, title: document.title }));
        assert.deepEqual(seen, { href: 'tolmur-app://localhost/index.html', mark: true, title: 'tolmur fixture' });
        assert.deepEqual(openedUrls(desktop).slice(before), []);
      },
    })),
    {
      name: 'a click on an https link and on a mailto link reach the system opener once each',
      async run({ shell, desktop, assert }) {
        const before = openedUrls(desktop).length;
        await shell.click('#same-window');
        await shell.click('#mail');
        await waitFor('both addresses', () => openedUrls(desktop).length - before >= 2);
        await sleep(500);
        assert.deepEqual(openedUrls(desktop).slice(before), ['https://example.test/same-window', 'mailto:ana@andes.test?subject=hola']);
        assert.equal(await shell.value(() => location.href), 'tolmur-app://localhost/index.html');
      },
    },
  ],
};

const savedRaces = (desktop) => readdirSync(desktop.downloads).filter((f) => f.startsWith('race')).sort()
  .map((name) => ({ name, text: readFileSync(join(desktop.downloads, name), 'utf8') }));

// `count` downloads of race.pdf, each with bytes of its own (raceBytes), started from frames of the
// frame server, which answers them all at the same moment; resolves once each has its notice.
async function raceDownloads(shell, desktop, frames, count) {
  for (const { name } of savedRaces(desktop)) rmSync(join(desktop.downloads, name));
  clearNotifications();
  await shell.value((origin, n) => {
    for (let i = 0; i < n; i++) {
      const frame = document.createElement('iframe');
      frame.className = 'race';
      frame.src = `${origin}/race/${i}?of=${n}`;
      document.body.append(frame);
    }
  }, frames.origin, count);
  await waitFor(`${count} notices`, () => notificationBodies().length >= count, 30000).catch((error) => {
    const files = savedRaces(desktop).map((f) => `${f.name}: ${f.text.slice(0, 7)}…(${f.text.length})`);
    throw new Error(`${error.message}: ${JSON.stringify({ notices: notificationBodies().map((b) => b.body), files })}`);
  });
  await shell.value(() => document.querySelectorAll('iframe.race').forEach((frame) => frame.remove()));
  // Every notice comes after its file is complete; a few more moments would show a late extra notice.
  await sleep(500);
  const bodies = notificationBodies().map((b) => b.body);
  if (bodies.length !== count || bodies.some((b) => b !== 'Quedó en tu carpeta Descargas.')) {
    throw new Error(`expected ${count} success notices, got ${JSON.stringify(bodies)}`);
  }
}

const downloads = {
  name: 'downloads',
  async setup(context) {
    writeThemeFile(context.desktop, null);
    return fixtureShell(context);
  },
  teardown: closeShell,
  tests: [
    {
      name: 'three downloads of report.pdf get free names and each a notice',
      timeoutMs: 45000,
      async run({ shell, desktop, assert }) {
        clearNotifications();
        for (let n = 1; n <= 3; n++) {
          await shell.value(() => document.getElementById('download').click());
          await waitFor(`download ${n}`, () =>
            notificationBodies().filter((b) => b.body === 'Quedó en tu carpeta Descargas.').length === n);
        }
        const saved = readdirSync(desktop.downloads).filter((f) => f.startsWith('report')).sort();
        assert.deepEqual(saved, ['report (1).pdf', 'report (2).pdf', 'report.pdf']);
        assert.equal(readFileSync(join(desktop.downloads, 'report (2).pdf'), 'utf8'), 'fixture download\n');
        assert.ok(notificationBodies().every((b) => b.summary === 'tolmur'));
      },
    },
    {
      name: 'two downloads of race.pdf at once get race.pdf and "race (1).pdf", each with its own bytes and notice',
      timeoutMs: 45000,
      async run({ shell, desktop, frames, assert }) {
        await raceDownloads(shell, desktop, frames, 2);
        assert.deepEqual(savedRaces(desktop).map((f) => f.name), ['race (1).pdf', 'race.pdf']);
        assert.deepEqual(savedRaces(desktop).map((f) => f.text).sort(), [raceBytes(0), raceBytes(1)]);
      },
    },
    {
      name: 'ten downloads of race.pdf at once give ten files',
      timeoutMs: 60000,
      async run({ shell, desktop, frames, assert }) {
        await raceDownloads(shell, desktop, frames, 10);
        const saved = savedRaces(desktop);
        assert.deepEqual(saved.map((f) => f.name).sort(), ['race.pdf', ...Array.from({ length: 9 }, (_, i) => `race (${i + 1}).pdf`)].sort());
        assert.deepEqual(saved.map((f) => f.text).sort(), Array.from({ length: 10 }, (_, i) => raceBytes(i)).sort());
      },
    },
    {
      name: 'a download that breaks off leaves no file behind and gives the failure notice',
      async run({ shell, desktop, frames, assert }) {
        clearNotifications();
        await shell.value((url) => {
          const frame = document.createElement('iframe');
          frame.className = 'broken';
          frame.src = url;
          document.body.append(frame);
        }, `${frames.origin}/broken.pdf`);
        await waitFor('the failure notice', () =>
          notificationBodies().some((b) => b.summary === 'tolmur' && b.body === 'No se pudo descargar el archivo.'));
        await shell.value(() => document.querySelector('iframe.broken').remove());
        assert.deepEqual(readdirSync(desktop.downloads).filter((f) => f.startsWith('broken')), []);
      },
    },
    {
      name: 'a failed download gives the failure notice',
      async run({ shell, desktop, assert }) {
        clearNotifications();
        await shell.value(() => document.getElementById('download-missing').click());
        await waitFor('the failure notice', () =>
          notificationBodies().some((b) => b.summary === 'tolmur' && b.body === 'No se pudo descargar el archivo.'));
        assert.ok(!existsSync(join(desktop.downloads, 'missing.pdf')));
      },
    },
  ],
};

const startup = {
  name: 'start-up',
  tests: [
    {
      name: 'the harness ends only the shells it started, never a process that merely names one',
      timeoutMs: 45000,
      async run({ desktop, assert }) {
        // Its command line ends in a path ending in "/tolmur", as a user's own client or a benchmark's would.
        const bystander = spawn('sh', ['-c', 'sleep 60; exit 0', join(desktop.root, 'tolmur')], { stdio: 'ignore' });
        await waitFor('the bystander', () => processIdentity(bystander.pid));
        const identity = processIdentity(bystander.pid);
        try {
          await endEarlierShells();
          assert.equal(isRunning(identity), true);
        } finally {
          bystander.kill('SIGKILL');
        }
      },
    },
    {
      name: 'without a display it says why and exits with 101',
      async run({ binaries, assert }) {
        const env = { ...process.env };
        delete env.DISPLAY;
        delete env.WAYLAND_DISPLAY;
        const result = spawnSync(binaries.fixture, [], { env, encoding: 'utf8', timeout: 20000 });
        assert.equal(result.status, 101);
        assert.match(result.stderr, /^error al iniciar tolmur: /m);
      },
    },
  ],
};

const webClient = {
  name: 'embedded web client',
  async setup({ desktop, binaries }) {
    writeThemeFile(desktop, null);
    spawnSync('secret-tool', ['clear', 'service', 'com.tolmur.desktop', 'user', 'refresh-token']);
    const shell = await launchShell(binaries.app);
    return { shell };
  },
  teardown: closeShell,
  tests: [
    {
      name: 'shows the sign-in page from the embedded files',
      async run({ shell, assert }) {
        await shell.waitForPage(() => !!document.querySelector('input[type="password"]'), 25000);
        const seen = await shell.value(() => ({ href: location.href, title: document.title, bridge: !!window.__TOLMUR_SHELL__ }));
        assert.match(seen.href, /^tolmur-app:\/\/localhost\//);
        assert.equal(seen.title, 'tolmur');
        assert.equal(seen.bridge, true);
        const info = windowInfo('tolmur');
        assert.equal(info.width, 1280);
        assert.equal(info.height, 820);
      },
    },
  ],
};

export const suites = [startup, mainWindow, lightStart, bridge, page, navigation, downloads, webClient, ...instanceSuites, devRunSuite];
