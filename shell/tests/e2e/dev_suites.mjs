// The developer's own start: `./dev run` on a desktop, as a new developer would use it.
import { spawn, execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { isRunning, processIdentity, processTree, sleep, waitFor } from './desktop.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const SERVICE_PORT = 47813;
const LOGO_ORANGE = [0xff, 0x5a, 0x36];

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

function portIsFree(port) {
  return new Promise((done) => {
    const server = createServer();
    server.once('error', () => done(false));
    server.listen(port, '127.0.0.1', () => server.close(() => done(true)));
  });
}

// The pixels of a window as xwd dumps them (ZPixmap, 24 or 32 bits per pixel, true colour).
function windowPixels(id) {
  const dump = execFileSync('xwd', ['-id', id, '-silent'], { maxBuffer: 64 * 1024 * 1024 });
  const field = (n) => dump.readUInt32BE(n * 4);
  const headerSize = field(0);
  const [bitsPerPixel, bytesPerLine, width, height, colours] = [field(11), field(12), field(4), field(5), field(19)];
  const masks = [field(14), field(15), field(16)];
  const littleEndian = field(7) === 0;
  const start = headerSize + colours * 12;
  const channel = (pixel, mask) => Math.round((((pixel & mask) >>> 0) / mask) * 255);
  return {
    width,
    height,
    at(x, y) {
      const offset = start + y * bytesPerLine + x * (bitsPerPixel / 8);
      const pixel = bitsPerPixel === 32
        ? (littleEndian ? dump.readUInt32LE(offset) : dump.readUInt32BE(offset))
        : (littleEndian ? dump.readUIntLE(offset, 3) : dump.readUIntBE(offset, 3));
      return masks.map((mask) => channel(pixel, mask));
    },
  };
}

// The sign-in page is the one screen that shows the animated logo, whose dot is the brand's orange.
// The window is given the focus first, as a user's click would. It is looked up on every probe: the
// first window of the shell to show may be its tray icon.
function showsTheLogo() {
  const id = shellWindow();
  if (!id) return false;
  try {
    xdotool('windowactivate', id);
  } catch {
    // not mapped yet: the next probe tries again
  }
  const pixels = windowPixels(id);
  for (let y = 0; y < pixels.height; y += 2) {
    for (let x = 0; x < pixels.width; x += 2) {
      if (pixels.at(x, y).every((value, i) => Math.abs(value - LOGO_ORANGE[i]) <= 12)) return true;
    }
  }
  return false;
}

// The shell's tray icon is a window of the same class, so its main window is the largest one shown.
const shellWindow = () => {
  let ids;
  try {
    ids = xdotool('search', '--onlyvisible', '--classname', '^tolmur-e2e-web$').split('\n').filter(Boolean);
  } catch {
    return null;
  }
  const area = (id) => {
    try {
      const [, w, h] = xdotool('getwindowgeometry', id).match(/Geometry: (\d+)x(\d+)/) ?? [];
      return Number(w) * Number(h) || 0;
    } catch {
      return 0; // gone meanwhile
    }
  };
  const sized = ids.map((id) => ({ id, area: area(id) })).filter((w) => w.area > 0).sort((a, b) => b.area - a.area);
  return sized[0]?.id ?? null;
};

// Starts `./dev run`, waits for the shell's window and answers what it started, to be checked later.
async function devRun() {
  const run = spawn(join(repo, 'dev'), ['run'], { cwd: repo, stdio: ['ignore', 'pipe', 'pipe'], env: process.env });
  let output = '';
  run.stdout.on('data', (d) => (output += d));
  run.stderr.on('data', (d) => (output += d));
  const ended = new Promise((done) => run.once('exit', (code, signal) => done({ code, signal })));
  await waitFor('the shell window of ./dev run', () => {
    if (run.exitCode !== null) throw new Error(`./dev run ended with ${run.exitCode}:\n${output.slice(-2000)}`);
    return shellWindow();
  }, 240000, 500);
  const started = processTree(run.pid).map(processIdentity).filter(Boolean);
  return { run, ended, started, output: () => output };
}

// Quits the shell the way a user does: "Salir de tolmur" in its tray menu.
async function quitFromTray() {
  const tray = await waitFor('the tray icon', () => {
    const [id] = xdotool('search', '--classname', '^tray$').split('\n');
    const geometry = xdotool('getwindowgeometry', '--shell', id);
    const value = (key) => Number((geometry.match(new RegExp(`^${key}=(-?\\d+)`, 'm')) ?? [])[1]);
    return value('WIDTH') > 1 ? { x: value('X') + Math.floor(value('WIDTH') / 2), y: value('Y') + Math.floor(value('HEIGHT') / 2) } : null;
  });
  xdotool('mousemove', tray.x, tray.y, 'click', 3);
  await sleep(800);
  // The menu holds "Abrir tolmur" then "Salir de tolmur": from no selection, Up lands on the last item.
  xdotool('key', 'Up', 'Return');
}

export const devRunSuite = {
  name: './dev run',
  async setup({ desktop }) {
    rmSync(join(desktop.config, 'com.tolmur.desktop'), { recursive: true, force: true });
    const tray = spawn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--height', '24'],
      { stdio: 'ignore' });
    return { tray, runs: [] };
  },
  // A run a failed test left behind is ended with all it started, the double first among them: bash
  // runs its exit trap only once the shell in front of it has ended, so a signal to ./dev alone would
  // leave the double holding the port for the suites after this one.
  async teardown({ tray, runs }) {
    const left = runs.flatMap((run) => [...run.started, ...processTree(run.run.pid).map(processIdentity)])
      .filter((p) => p && isRunning(p));
    for (const signal of ['SIGTERM', 'SIGKILL']) {
      for (const p of left) {
        try {
          if (isRunning(p)) process.kill(p.pid, signal);
        } catch {
          // it ended meanwhile
        }
      }
      const until = Date.now() + 5000;
      while (left.some(isRunning) && Date.now() < until) await sleep(100);
    }
    tray.kill();
    await waitFor('port 47813 to be free', () => portIsFree(SERVICE_PORT), 10000, 200);
  },
  tests: [
    {
      name: 'starts the shell, whose window shows the sign-in page',
      timeoutMs: 300000,
      async run({ runs, assert }) {
        runs.push(await devRun());
        // The first start of a new profile on a small machine draws its first page slowest of all.
        await waitFor('the sign-in page', () => showsTheLogo(), 90000, 500)
          .catch((error) => { throw new Error(`${error.message}\n./dev run said:\n${runs[0].output().slice(-3000)}`); });
        assert.equal(await portIsFree(SERVICE_PORT), false);
      },
    },
    {
      name: 'after quitting the shell nothing of it is left and port 47813 is free',
      timeoutMs: 60000,
      async run({ runs, assert }) {
        const [first] = runs;
        await quitFromTray();
        const { code } = await Promise.race([first.ended, sleep(20000).then(() => ({ code: 'still running' }))]);
        assert.equal(code, 0, first.output().slice(-2000));
        await waitFor('every process of ./dev run to end', () => first.started.every((p) => !isRunning(p)), 10000);
        assert.equal(await portIsFree(SERVICE_PORT), true);
      },
    },
    {
      name: 'a second ./dev run starts again and quits as cleanly',
      timeoutMs: 300000,
      async run({ runs, assert }) {
        const second = await devRun();
        runs.push(second);
        await waitFor('the sign-in page', () => showsTheLogo(), 30000, 500);
        await quitFromTray();
        const { code } = await Promise.race([second.ended, sleep(20000).then(() => ({ code: 'still running' }))]);
        assert.equal(code, 0, second.output().slice(-2000));
        await waitFor('every process of ./dev run to end', () => second.started.every((p) => !isRunning(p)), 10000);
        assert.equal(await portIsFree(SERVICE_PORT), true);
      },
    },
  ],
};
