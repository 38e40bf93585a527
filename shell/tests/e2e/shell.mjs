// The shell under test, started by WebKitWebDriver (which passes --automation) and driven through
// its main web view.
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { inflateSync } from 'node:zlib';
import { childrenOf, endEarlierShells, isRunning, ownShell, processIdentity, sleep, waitFor, windowInfo } from './desktop.mjs';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

export async function launchShell(binary, env = {}, args = []) {
  await endEarlierShells();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', process.env.E2E_DEBUG ? 'inherit' : 'pipe'],
  });
  let driverLog = '';
  driver.stderr?.on('data', (d) => (driverLog += d));
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  };
  await waitFor('WebKitWebDriver', () => call('GET', '/status'), 10000);
  let session;
  const startedAt = Date.now();
  try {
    session = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } } },
    });
  } catch (error) {
    driver.kill();
    throw new Error(`the shell did not start under WebDriver: ${error.message}\n${driverLog}`);
  }
  const id = session.sessionId;
  // The driver's child is the program; the program's children are its web and network processes.
  const [programPid] = childrenOf(driver.pid);
  if (programPid) ownShell(programPid);
  const program = programPid ? processIdentity(programPid) : null;

  // Runs `fn` in the page; resolves to {ok, value} or {ok:false, error, type} so a rejection's
  // exact form (a plain string) can be checked.
  const run = async (fn, ...args) => {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ ok: true, value: value === undefined ? null : value }),
              (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), type: typeof error }));`;
    return call('POST', `/session/${id}/execute/async`, { script, args });
  };
  const value = async (fn, ...args) => {
    const answer = await run(fn, ...args);
    if (!answer.ok) throw new Error(`page script failed: ${answer.error}`);
    return answer.value;
  };
  const invoke = (cmd, args) =>
    run((c, a) => window.__TOLMUR_SHELL__.invoke(c, a), cmd, args === undefined ? {} : args);

  const shell = {
    id,
    startedAt,  // when the driver was asked to start the program (ms since the epoch)
    driverPid: driver.pid,
    programPid,
    run,
    value,
    invoke,
    async waitForPage(check = () => document.readyState === 'complete', timeoutMs = 20000) {
      return waitFor('the page', async () => {
        const answer = await run(check);
        return answer.ok && answer.value;
      }, timeoutMs, 200);
    },
    async click(selector) {
      const element = await call('POST', `/session/${id}/element`, { using: 'css selector', value: selector });
      const ref = Object.values(element)[0];
      await call('POST', `/session/${id}/element/${ref}/click`, {});
    },
    // A click of the user's own, which only the engine can tell from a script's (isTrusted): the X
    // server's pointer on the element's middle, in the focused window.
    async realClick(selector) {
      const { id } = await waitFor('the main window', () => windowInfo('tolmur'));
      execFileSync('xdotool', ['windowactivate', '--sync', id], { stdio: 'ignore' });
      const { middle, seen } = await value((s) => {
        if (window.realClicks === undefined) {
          window.realClicks = 0;
          window.addEventListener('click', (event) => { if (event.isTrusted) window.realClicks += 1; }, true);
        }
        const box = document.querySelector(s).getBoundingClientRect();
        return { middle: [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)], seen: window.realClicks };
      }, selector);
      execFileSync('xdotool', ['mousemove', '--window', id, ...middle.map(String), 'click', '1'], { stdio: 'ignore' });
      await waitFor('the click in the page', async () => (await value(() => window.realClicks)) > seen, 5000);
    },
    // The page's native confirmation or alert, through the driver's user-prompt commands.
    alertText: () => call('GET', `/session/${id}/alert/text`),
    acceptAlert: () => call('POST', `/session/${id}/alert/accept`, {}),
    async screenshotPixel(x, y) {
      const png = Buffer.from(await call('GET', `/session/${id}/screenshot`), 'base64');
      return pngPixel(png, x, y);
    },
    async close() {
      try {
        await call('DELETE', `/session/${id}`);
      } catch {
        // the program may have ended already
      }
      // The driver ends the program it started once the session is gone; a driver ended before
      // that leaves the program running, to be waited for by the next start.
      if (program) await waitFor('the program to end', () => !isRunning(program), 5000).catch(() => undefined);
      driver.kill();
      await sleep(300);
    },
  };
  return shell;
}

// The colour of one pixel of an 8-bit RGB or RGBA PNG, as "#rrggbb".
export function pngPixel(png, x, y) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 4;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  if (x >= width || y >= height) throw new Error(`pixel ${x},${y} outside ${width}x${height}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  let previous = Buffer.alloc(stride);
  let row;
  for (let r = 0; r <= y; r++) {
    const filter = raw[r * (stride + 1)];
    const line = raw.subarray(r * (stride + 1) + 1, (r + 1) * (stride + 1));
    row = Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? row[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      row[i] = (line[i] + add) & 0xff;
    }
    previous = row;
  }
  const at = x * channels;
  return '#' + [row[at], row[at + 1], row[at + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
}
