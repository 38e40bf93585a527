// Suites of the program's place on the desktop: one instance, deep links, the tray and the remembered window.
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { chmodSync, existsSync, readFileSync, readdirSync, readlinkSync, realpathSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createConnection } from 'node:net';
import { join } from 'node:path';
import { sleep, waitFor, windowInfo, xprop } from './desktop.mjs';
import { launchShell } from './shell.mjs';

const configDir = (desktop) => join(desktop.config, 'com.tolmur.desktop');
const windowStateFile = (desktop) => join(configDir(desktop), '.window-state.json');

// A fresh configuration: no theme, no window state.
function clearConfig(desktop) {
  rmSync(configDir(desktop), { recursive: true, force: true });
}

// WebKitWebDriver owns the process it starts, so the program runs under a small wrapper that tells its pid and,
// once it ends, its exit code.
let launches = 0;
async function launchWatched({ desktop, binaries }, args = []) {
  launches += 1;
  const pidFile = join(desktop.root, `watched-${launches}.pid`);
  const statusFile = join(desktop.root, `watched-${launches}.status`);
  const wrapper = join(desktop.root, `watched-${launches}.sh`);
  writeFileSync(wrapper, `#!/bin/sh
"${binaries.fixture}" "$@" &
child=$!
echo $child > '${pidFile}'
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
while :; do
  wait $child
  status=$?
  kill -0 $child 2>/dev/null || break
done
echo $status > '${statusFile}'
exit $status
`);
  chmodSync(wrapper, 0o755);
  const shell = await launchShell(wrapper, {}, args);
  await shell.waitForPage(() => document.readyState === 'complete' && window.fixture && window.fixture.loaded);
  const pid = Number(await waitFor('the program pid', () => existsSync(pidFile) && readFileSync(pidFile, 'utf8').trim()));
  return {
    shell,
    pid,
    exitCode: () => (existsSync(statusFile) ? Number(readFileSync(statusFile, 'utf8').trim()) : null),
  };
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// Ends the session and makes sure the program is gone, so that the next suite's start is a first start.
async function stopWatched(run) {
  if (!run) return;
  await run.shell.close();
  if (alive(run.pid)) process.kill(run.pid, 'SIGTERM');
  await waitFor('the program to end', () => !alive(run.pid), 10000).catch(() => process.kill(run.pid, 'SIGKILL'));
}

// Records the shell's events in the page, taking the pending path on every navigation as the web client does.
async function recordEvents(shell) {
  await shell.value(() => {
    const shellApi = window.__TOLMUR_SHELL__;
    window.seen = { navigate: [], taken: [], closed: [] };
    return Promise.all([
      shellApi.listen('tolmur:navigate', (path) => {
        window.seen.navigate.push(path);
        shellApi.invoke('take_pending_path').then((taken) => window.seen.taken.push(taken));
      }),
      shellApi.listen('tolmur:closed', (payload) => window.seen.closed.push(payload)),
    ]).then(() => true);
  });
}

const seen = (shell) => shell.value(() => window.seen);

function mapState(id) {
  return (execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' }).match(/Map State: (\w+)/) ?? [])[1];
}

// The outer frame's position and the inner size, as the window-state file keeps them.
function placement(id) {
  const out = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  const number = (label) => Number((out.match(new RegExp(`${label}:\\s+(-?\\d+)`)) ?? [])[1]);
  const extents = (xprop(id, '_NET_FRAME_EXTENTS').match(/= (\d+), (\d+), (\d+), (\d+)/) ?? []).slice(1).map(Number);
  const [left = 0, , top = 0] = extents;
  return {
    x: number('Absolute upper-left X') - left,
    y: number('Absolute upper-left Y') - top,
    width: number('Width'),
    height: number('Height'),
  };
}

// An XEmbed tray for the icon to sit in.
const startTray = () =>
  spawn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--height', '24'],
    { stdio: 'ignore' });

function trayIcon() {
  const ids = execFileSync('xdotool', ['search', '--classname', '^tray$'], { encoding: 'utf8' }).trim().split('\n');
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', ids[0]], { encoding: 'utf8' });
  const value = (key) => Number((geometry.match(new RegExp(`^${key}=(-?\\d+)`, 'm')) ?? [])[1]);
  const icon = { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
  return icon.width > 1 && icon.x >= 0 ? { x: icon.x + Math.floor(icon.width / 2), y: icon.y + Math.floor(icon.height / 2) } : null;
}

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { stdio: 'ignore' });

function secondStart(binary, link) {
  const started = Date.now();
  const result = spawnSync(binary, [link], { encoding: 'utf8', timeout: 10000 });
  return { status: result.status, ms: Date.now() - started, stderr: result.stderr };
}

const deepLinks = {
  name: 'deep links and single instance',
  async setup(context) {
    clearConfig(context.desktop);
    const run = await launchWatched(context);
    await recordEvents(run.shell);
    return { run, shell: run.shell };
  },
  teardown: ({ run }) => stopWatched(run),
  tests: [
    {
      name: 'after the first start xdg-mime names our entry, whose Exec names the program unquoted and ends with %u',
      async run({ desktop, binaries, assert }) {
        const entry = execFileSync('xdg-mime', ['query', 'default', 'x-scheme-handler/tolmur'], { encoding: 'utf8' }).trim();
        // A test build has an entry of its own, beside the installed program's.
        assert.equal(entry, 'tolmur-development-handler.desktop');
        const text = readFileSync(join(desktop.data, 'applications', entry), 'utf8');
        const exec = text.split('\n').filter((line) => line.startsWith('Exec='));
        // The program's path holds no reserved character, so it stands unquoted, as xdg-open reads it.
        assert.deepEqual(exec, [`Exec=${realpathSync(binaries.fixture)} %u`]);
      },
    },
    {
      name: 'a second start with tolmur://c/abc exits 0 within 2 s; the page navigates to /c/abc and the path is taken',
      async run({ shell, binaries, assert }) {
        const second = secondStart(binaries.fixture, 'tolmur://c/abc');
        assert.equal(second.status, 0, second.stderr);
        assert.ok(second.ms < 2000, `the second start took ${second.ms} ms`);
        const events = await waitFor('the navigation', async () => {
          const now = await seen(shell);
          return now.taken.length === 1 && now;
        });
        assert.deepEqual(events.navigate, ['/c/abc']);
        assert.deepEqual(events.taken, ['/c/abc']);
        assert.deepEqual(await shell.invoke('take_pending_path'), { ok: true, value: null });
      },
    },
    {
      name: "gio open 'tolmur://x/y' reaches the running program through the registered handler",
      async run({ shell, assert }) {
        const opened = spawnSync('gio', ['open', 'tolmur://x/y'], { encoding: 'utf8', timeout: 10000 });
        assert.equal(opened.status, 0, opened.stderr);
        const events = await waitFor('the navigation', async () => {
          const now = await seen(shell);
          return now.navigate.length === 2 && now;
        });
        assert.equal(events.navigate[1], '/x/y');
      },
    },
    {
      name: "xdg-open 'tolmur://c/abc' reaches the running program through the registered handler",
      async run({ shell, assert }) {
        const before = (await seen(shell)).navigate.length;
        const opened = spawnSync('xdg-open', ['tolmur://c/abc'], { encoding: 'utf8', timeout: 10000 });
        assert.equal(opened.status, 0, opened.stderr);
        const events = await waitFor('the navigation', async () => {
          const now = await seen(shell);
          return now.navigate.length === before + 1 && now;
        });
        assert.equal(events.navigate.at(-1), '/c/abc');
      },
    },
    {
      name: 'a second start with tolmur://a/b+c exits 0 and delivers nothing',
      async run({ shell, binaries, assert }) {
        const before = await seen(shell);
        const second = secondStart(binaries.fixture, 'tolmur://a/b+c');
        assert.equal(second.status, 0, second.stderr);
        await sleep(1000);
        assert.deepEqual((await seen(shell)).navigate, before.navigate);
        assert.deepEqual(await shell.invoke('take_pending_path'), { ok: true, value: null });
      },
    },
    {
      name: 'a single-instance message of 1 MiB is taken; one of 1 MiB + 1 byte is dropped',
      timeoutMs: 45000,
      async run({ shell, desktop, assert }) {
        // A second start's message: working folder, program, link, NUL; `total` bytes in all.
        const deliver = (total) => new Promise((resolveSent, reject) => {
          const head = '/tmp|/usr/bin/tolmur|tolmur://c/';
          const message = head + 'a'.repeat(total - head.length - 1) + '\0';
          const socket = createConnection(join(desktop.runtime, 'com.tolmur.desktop-si.sock'));
          socket.on('error', reject);
          socket.on('close', resolveSent);
          socket.end(message);
        });
        const before = (await seen(shell)).navigate.length;
        await deliver(1 << 20);
        const taken = await waitFor('the navigation', async () => {
          const now = await seen(shell);
          return now.navigate.length === before + 1 && now;
        });
        assert.equal(taken.navigate.at(-1).length, '/c/'.length + (1 << 20) - '/tmp|/usr/bin/tolmur|tolmur://c/'.length - 1);
        await deliver((1 << 20) + 1);
        await sleep(1000);
        assert.equal((await seen(shell)).navigate.length, before + 1);
      },
    },
    {
      name: 'the single-instance socket sits in the private runtime folder (mode 0700)',
      async run({ desktop, assert }) {
        assert.equal(statSync(desktop.runtime).mode & 0o777, 0o700);
        assert.ok(statSync(join(desktop.runtime, 'com.tolmur.desktop-si.sock')).isSocket());
      },
    },
  ],
};

const startLink = {
  name: 'deep link at start',
  async setup(context) {
    clearConfig(context.desktop);
    const run = await launchWatched(context, ['tolmur://auth/callback?x=1']);
    return { run, shell: run.shell };
  },
  teardown: ({ run }) => stopWatched(run),
  tests: [
    {
      name: 'a first start with tolmur://auth/callback?x=1 leaves /auth/sso?x=1 for the first take_pending_path',
      async run({ shell, assert }) {
        assert.deepEqual(await shell.invoke('take_pending_path'), { ok: true, value: '/auth/sso?x=1' });
        assert.deepEqual(await shell.invoke('take_pending_path'), { ok: true, value: null });
      },
    },
  ],
};

// The programs of this build's fixture that run now, with their command lines.
function fixturePrograms(binary) {
  const exe = realpathSync(binary);
  return readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).flatMap((pid) => {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== exe) return [];
      return [{ pid: Number(pid), args: readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean).slice(1) }];
    } catch {
      return [];
    }
  });
}

const xdgOpenStart = {
  name: 'deep link through xdg-open with no program running',
  async setup(context) {
    clearConfig(context.desktop);
    // A first start registers the handler; once it has ended, nothing holds the single instance.
    await stopWatched(await launchWatched(context));
    await waitFor('no program of this build', () => fixturePrograms(context.binaries.fixture).length === 0, 10000);
    return { holder: {} };
  },
  async teardown({ holder }) {
    const pid = holder.started;
    if (!pid || !alive(pid)) return;
    process.kill(pid, 'SIGTERM');
    await waitFor('the program to end', () => !alive(pid), 10000).catch(() => process.kill(pid, 'SIGKILL'));
  },
  tests: [
    {
      name: "xdg-open 'tolmur://c/abc' starts the program with the link, and its window shows",
      async run({ holder, binaries, assert }) {
        // xdg-open runs the handler in the foreground: it returns once the program it started ends.
        const opener = spawn('xdg-open', ['tolmur://c/abc'], { stdio: ['ignore', 'ignore', 'pipe'] });
        let refused = '';
        opener.stderr.on('data', (d) => (refused += d));
        opener.on('exit', (code) => {
          if (code) refused += ` (exit ${code})`;
        });
        const [program] = await waitFor('the started program', () => {
          if (refused) throw new Error(refused);
          const found = fixturePrograms(binaries.fixture);
          return found.length > 0 && found;
        });
        holder.started = program.pid;
        assert.deepEqual(program.args, ['tolmur://c/abc']);
        await waitFor('its window', () => windowInfo('tolmur').id);
      },
    },
  ],
};

const trayAndWindowState = {
  name: 'tray, close to the tray and window state',
  async setup(context) {
    clearConfig(context.desktop);
    const tray = startTray();
    const holder = { tray, run: await launchWatched(context) };
    await recordEvents(holder.run.shell);
    holder.window = (await waitFor('the main window', () => windowInfo('tolmur'))).id;
    await waitFor('the tray icon', () => trayIcon());
    return { holder };
  },
  async teardown({ holder }) {
    await stopWatched(holder.run);
    holder.tray.kill();
  },
  tests: [
    {
      name: 'closing the window politely hides it, the program lives on and the page hears tolmur:closed once',
      async run({ holder, assert }) {
        execFileSync('wmctrl', ['-c', 'tolmur']);
        await waitFor('the window to hide', () => mapState(holder.window) === 'IsUnMapped');
        await sleep(500);
        assert.ok(alive(holder.run.pid));
        assert.equal(holder.run.exitCode(), null);
        assert.deepEqual((await seen(holder.run.shell)).closed, [null]);
      },
    },
    {
      name: 'a left press on the tray icon does nothing; its release shows the window again',
      async run({ holder, assert }) {
        const icon = trayIcon();
        xdotool('mousemove', icon.x, icon.y, 'mousedown', 1);
        await sleep(500);
        assert.equal(mapState(holder.window), 'IsUnMapped');
        xdotool('mouseup', 1);
        await waitFor('the window to show', () => mapState(holder.window) === 'IsViewable');
      },
    },
    {
      name: '"Salir de tolmur" while the window is hidden ends the program with exit code 0',
      async run({ holder, assert }) {
        xdotool('windowsize', holder.window, 1000, 700);
        xdotool('windowmove', holder.window, 300, 200);
        await waitFor('the new placement', () => {
          const now = placement(holder.window);
          return now.x === 300 && now.y === 200 && now.width === 1000 && now.height === 700;
        });
        execFileSync('wmctrl', ['-c', 'tolmur']);
        await waitFor('the window to hide', () => mapState(holder.window) === 'IsUnMapped');
        assert.deepEqual((await seen(holder.run.shell)).closed, [null, null]);
        const icon = trayIcon();
        xdotool('mousemove', icon.x, icon.y, 'click', 3);
        // With the window hidden, the program's only visible window is the menu.
        await waitFor('the tray menu', () =>
          execFileSync('xdotool', ['search', '--onlyvisible', '--classname', '^tolmur-e2e-fixture$'], { encoding: 'utf8' }).trim());
        // The menu holds "Abrir tolmur" then "Salir de tolmur": from no selection, Up lands on the last item.
        xdotool('key', 'Up', 'Return');
        await waitFor('the program to end', () => holder.run.exitCode() !== null, 10000);
        assert.equal(holder.run.exitCode(), 0);
      },
    },
    {
      name: 'after the quit .window-state.json holds main with the ten fields',
      async run({ desktop, assert }) {
        const saved = JSON.parse(readFileSync(windowStateFile(desktop), 'utf8'));
        assert.deepEqual(Object.keys(saved), ['main']);
        assert.deepEqual(Object.keys(saved.main).sort(), [
          'decorated', 'fullscreen', 'height', 'maximized', 'prev_x', 'prev_y', 'visible', 'width', 'x', 'y',
        ]);
        assert.deepEqual(
          { x: saved.main.x, y: saved.main.y, width: saved.main.width, height: saved.main.height },
          { x: 300, y: 200, width: 1000, height: 700 });
        assert.equal(saved.main.maximized, false);
        // It was hidden in the tray when the program ended.
        assert.equal(saved.main.visible, false);
      },
    },
    {
      name: 'the next start restores size and position and shows the window although it was saved hidden',
      async run(context) {
        const { holder, assert } = context;
        await stopWatched(holder.run);
        holder.run = await launchWatched(context);
        holder.window = (await waitFor('the main window', () => windowInfo('tolmur'))).id;
        await waitFor('the window to show', () => mapState(holder.window) === 'IsViewable');
        assert.deepEqual(placement(holder.window), { x: 300, y: 200, width: 1000, height: 700 });
      },
    },
  ],
};

export const instanceSuites = [deepLinks, startLink, xdgOpenStart, trayAndWindowState];

