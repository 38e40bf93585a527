// Start-to-first-paint, idle memory and idle CPU of the shell beside a bare WebKitGTK window on a
// blank custom-scheme page. Every program is started by WebKitWebDriver the same way; first paint is
// the page's own first-contentful-paint entry; memory is the program with all its web processes, idle
// for a few seconds; idle CPU is what the program's processes (and, apart, the X server) spend while
// the window shows a screen and nobody touches it. Prints figures only.
//   node measure.mjs <bare-window> <build-dir> [<earlier-build-dir>]   (run through ./run)
// A build dir holds the shell (tolmur), the fixture shell and the e2e client. The fixture shell serves
// the end-to-end suite's small page: it tells the shell's own cost apart from the web client's. The e2e
// client talks to the service double over HTTPS on loopback, so the idle figures are taken signed in,
// with the double's live call, on the home screen and on a conversation: in front, behind another
// window, with the call in the floating window, and hidden in the tray. An earlier build, when given, is
// measured in the same run, each figure beside the other, so both see the same machine.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import {
  startDesktop, stopDesktop, cleanDesktop, sleep, processTree, statFields, endEarlierShells, waitFor,
} from '../../shell/tests/e2e/desktop.mjs';
import { launchShell } from '../../shell/tests/e2e/shell.mjs';
import { startDouble, signIn } from '../../shell/tests/e2e/bridge_suites.mjs';

const [bareBinary, ...buildDirs] = process.argv.slice(2);
/** The programs of a build dir, and the web client its e2e shell carries. */
function buildOf(dir, label) {
  const cache = readFileSync(join(dir, 'CMakeCache.txt'), 'utf8');
  const e2eDist = (cache.match(/^TOLMUR_E2E_WEB_DIST:PATH=(.*)$/m) ?? [])[1];
  return { label, shell: join(dir, 'tolmur'), fixture: join(dir, 'e2e/tolmur-e2e-fixture'), client: join(dir, 'e2e/tolmur-e2e-web'), e2eDist };
}
// The build under test first; the earlier one, when given, is "before".
const builds = buildDirs.length > 1 ? [buildOf(buildDirs[1], 'before'), buildOf(buildDirs[0], 'after')] : [buildOf(buildDirs[0], 'shell')];
const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const IDLE_MS = 5000;
const CPU_WINDOW_MS = 30000;
const LIMIT_MS = Number(process.env.BENCH_LIMIT_SECONDS ?? 1500) * 1000;
const CONVERSATION = '0d000000-0000-4000-8000-000000000002';
const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

// The whole run has a limit of its own; when it passes, the benchmark says what it was waiting for,
// ends what it started and gives up.
let waitingFor = 'the desktop';
let double = null;
async function giveUp(why) {
  console.log(`bench/shell-startup: gave up ${why} while waiting for ${waitingFor}`);
  await endEarlierShells(0);
  await double?.stop();
  stopDesktop();
  process.exit(2);
}
const limit = setTimeout(() => giveUp(`after ${LIMIT_MS / 1000} s`), LIMIT_MS);
const step = (what) => {
  waitingFor = what;
};

function memoryOf(pids) {
  let rss = 0;
  let pss = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      rss += Number((rollup.match(/^Rss:\s+(\d+)/m) ?? [])[1] ?? 0);
      pss += Number((rollup.match(/^Pss:\s+(\d+)/m) ?? [])[1] ?? 0);
    } catch {
      // gone
    }
  }
  return { rssMb: rss / 1024, pssMb: pss / 1024 };
}

// CPU ticks (user + system) each process has used so far.
function ticksOf(pids) {
  const ticks = new Map();
  for (const pid of pids) {
    try {
      const fields = statFields(pid);
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone
    }
  }
  return ticks;
}

// The X server this run draws on: the Xvfb that xvfb-run started beside this process's ancestors.
function xServerPid() {
  const ancestors = new Set();
  for (let pid = process.pid; pid > 1; pid = Number(statFields(pid)[1])) ancestors.add(pid);
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readFileSync(`/proc/${entry}/comm`, 'utf8').trim() === 'Xvfb' && ancestors.has(Number(statFields(entry)[1]))) {
        return Number(entry);
      }
    } catch {
      // gone
    }
  }
  return null;
}

// Share of one core that the program's processes and the X server use over the window, in percent.
async function idleCpu(programPid) {
  const xServer = xServerPid();
  const before = ticksOf(processTree(programPid));
  const xBefore = xServer ? ticksOf([xServer]).get(xServer) : NaN;
  const startedAt = Date.now();
  await sleep(CPU_WINDOW_MS);
  const after = ticksOf(processTree(programPid));
  const xAfter = xServer ? ticksOf([xServer]).get(xServer) : NaN;
  const seconds = (Date.now() - startedAt) / 1000;
  let used = 0;
  for (const [pid, ticks] of after) used += ticks - (before.get(pid) ?? 0);
  const percent = (ticks) => (100 * ticks) / TICKS_PER_SECOND / seconds;
  return { program: percent(used), xServer: percent(xAfter - xBefore) };
}

async function measure(name, binary, ready) {
  step(`${name} to start under WebDriver`);
  const shell = await launchShell(binary);
  step(`${name} to show its page`);
  await shell.waitForPage(ready, 30000);
  // On a loaded machine the page can hold its first elements a while before it paints them.
  await shell.waitForPage(() => performance.getEntriesByType('paint').length > 0, 30000);
  const paint = await shell.value(() => {
    const entries = performance.getEntriesByType('paint');
    const first = entries.find((e) => e.name === 'first-contentful-paint') ?? entries.find((e) => e.name === 'first-paint');
    return first ? performance.timeOrigin + first.startTime : null;
  });
  step(`${name} to sit idle`);
  await sleep(IDLE_MS);
  const memory = memoryOf(processTree(shell.programPid));
  step(`${name} to close`);
  await shell.close();
  return { firstPaintMs: paint === null ? NaN : paint - shell.startedAt, ...memory };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// --- the client's window, from outside ---------------------------------------------------------

function visibleWindows(match) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', ...match], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return []; // xdotool finds none
  }
}
const clientWindowIds = () => visibleWindows(['--classname', '^tolmur-e2e-web$']);
const closeWindow = () => execFileSync('wmctrl', ['-c', 'tolmur']);
const windowSize = (id) => {
  const out = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  return ['Width', 'Height'].map((label) => Number((out.match(new RegExp(`${label}:\\s+(\\d+)`)) ?? [])[1]));
};

// The page's own call engine, given a live call as a join would give it: the shell's e2e client
// cannot run a call (no WebRTC in Debian's WebKitGTK), so the call window draws a published one.
async function publishCall(client, build, phase) {
  const name = readdirSync(join(build.e2eDist, 'assets')).find((f) => /^callEngine-.*\.js$/.test(f));
  await client.value(async (module, p, conversationId) => {
    const engine = await import(module);
    engine.publishCall(p ? {
      call: { id: 'call-bench', conversationId, kind: 'audio', activeUserIds: [] },
      phase: p,
      muted: false, camera: false, tiles: [], screens: [], sharing: false, captions: [], speaking: [], mutedUsers: [],
      audioInput: '', audioOutput: '', error: null, guest: false,
    } : null);
  }, `/assets/${name}`, phase, CONVERSATION);
}

// The client signed in on the double, taken through every idle situation of a day at the desk.
async function idleOfClient(build, bareWindow) {
  const rows = [];
  step(`the ${build.label} e2e client to start`);
  const client = await launchShell(build.client, { TOLMUR_TRUST_CERT: double.cert, TOLMUR_TRUST_HOST: '127.0.0.1' });
  step(`the ${build.label} e2e client to sign in`);
  // A later client finds the session an earlier one kept in the keyring.
  await client.waitForPage(() => !!document.querySelector('.shell, form input[type="email"]'), 30000);
  if (!(await client.value(() => !!document.querySelector('.shell')))) await signIn(client);
  const state = () => client.value(() => ({ focused: document.hasFocus(), hidden: document.hidden }));
  const sitIdle = async (name) => {
    step(`${name} (${build.label}) to sit idle for ${CPU_WINDOW_MS / 1000} s`);
    // The screen's loads and the motion that greets it are over before the window is counted.
    await sleep(IDLE_MS);
    const before = await state();
    const row = { name, build: build.label, ...before, ...(await idleCpu(client.programPid)), load: loadavg()[0] };
    // Said at once as well, so a run that gives up later keeps what it measured.
    console.error(`measured ${JSON.stringify(row)}`);
    rows.push(row);
  };
  await sitIdle('home, in front');
  step('a conversation to open');
  await client.value((id) => {
    history.pushState(null, '', `/c/${id}`);
    dispatchEvent(new PopStateEvent('popstate'));
  }, CONVERSATION);
  await client.waitForPage(() => location.pathname.startsWith('/c/') && !!document.querySelector('textarea, [contenteditable="true"]'), 20000);
  await sitIdle('chat, in front');

  step('another window to take the focus');
  const other = spawn(bareWindow, [], { stdio: 'ignore' });
  const otherId = await waitFor('the other window', () => visibleWindows(['--name', '^bare$'])[0], 15000, 200);
  execFileSync('xdotool', ['windowactivate', '--sync', otherId]);
  await waitFor('the client to lose the focus', async () => !(await state()).focused, 15000, 200);
  await sitIdle('chat, unfocused');
  other.kill();
  step('the client to take the focus back');
  // A search while the other window is still going away fails on it and finds nothing: look again.
  const clientId = await waitFor('the client window', () => clientWindowIds()[0], 15000, 200);
  execFileSync('xdotool', ['windowactivate', '--sync', clientId]);
  await waitFor('the client to have the focus', async () => (await state()).focused, 15000, 200);

  step('the call to go to the floating window');
  await publishCall(client, build, 'live');
  closeWindow();
  await waitFor('the floating window', () => {
    const [id] = clientWindowIds();
    return id && windowSize(id).join('x') === '400x340';
  }, 15000, 200);
  await sitIdle('chat, call in floating window');
  step('the call to end');
  await publishCall(client, build, 'ended');
  await publishCall(client, build, null);
  await waitFor('the normal window', () => {
    const [id] = clientWindowIds();
    return id && windowSize(id).join('x') === '1280x820';
  }, 15000, 200);

  step('the window to hide in the tray');
  closeWindow();
  await waitFor('the window to hide', async () => clientWindowIds().length === 0 && (await state()).hidden, 15000, 200);
  await sitIdle('chat, in the tray');
  step(`the ${build.label} e2e client to close`);
  await client.close();
  return rows;
}

async function measureAll() {
  const desktop = await startDesktop();
  // An XEmbed tray, so that closing the window leaves the program in it as on a desktop.
  const tray = spawn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--height', '24'], { stdio: 'ignore' });
  const runs = { bare: [], ...Object.fromEntries(builds.map((b) => [b.label, []])), ...Object.fromEntries(builds.map((b) => [`${b.label}, fixture`, []])) };
  for (let i = 0; i < RUNS; i++) {
    runs.bare.push(await measure('the bare window', bareBinary, () => document.readyState === 'complete'));
    for (const b of builds) {
      runs[b.label].push(await measure(`the shell (${b.label})`, b.shell, () => !!document.querySelector('input[type="password"]')));
      runs[`${b.label}, fixture`].push(await measure(`the fixture shell (${b.label})`, b.fixture, () => document.readyState === 'complete'));
    }
  }

  step('the bare window to start for the idle figure');
  const bare = await launchShell(bareBinary);
  await bare.waitForPage(() => document.readyState === 'complete', 30000);
  step('the bare window to sit idle for 30 s');
  const idle = [{ name: 'bare window', build: '', focused: await bare.value(() => document.hasFocus()), hidden: false, ...(await idleCpu(bare.programPid)), load: loadavg()[0] }];
  await bare.close();

  step('the service double on port 47813');
  double = await startDouble();
  for (const b of builds) idle.push(...(await idleOfClient(b, bareBinary)));
  await double.stop();
  tray.kill();
  stopDesktop();
  cleanDesktop(desktop);
  return { runs, idle };
}

const loadAtStart = loadavg();
const { runs, idle } = await measureAll().catch((error) => giveUp(`(${error.message})`));
clearTimeout(limit);

const load = (l) => l.map((n) => n.toFixed(2)).join(' ');
console.log(`load average at the start ${load(loadAtStart)}, at the end ${load(loadavg())} (1, 5, 15 min)`);
const figure = (list, key) => median(list.map((r) => r[key]));
const rows = Object.keys(runs).map((name) => ({
  name,
  paint: figure(runs[name], 'firstPaintMs'),
  rss: figure(runs[name], 'rssMb'),
  pss: figure(runs[name], 'pssMb'),
}));
console.log(`shell start-up and idle memory, median of ${RUNS} runs (memory after ${IDLE_MS / 1000} s idle)`);
console.log('                  first paint     RSS (all processes)   PSS (all processes)');
for (const r of rows) {
  console.log(`${r.name.padEnd(17)} ${r.paint.toFixed(0).padStart(8)} ms ${r.rss.toFixed(1).padStart(14)} MB ${r.pss.toFixed(1).padStart(16)} MB`);
}
const bareRow = rows[0];
for (const b of builds) {
  const shellRow = rows.find((r) => r.name === b.label);
  console.log(`${b.label}: start-up ratio ${(shellRow.paint / bareRow.paint).toFixed(2)}x (target at most 1.30x); ` +
    `memory over the bare window RSS +${(shellRow.rss - bareRow.rss).toFixed(1)} MB, PSS +${(shellRow.pss - bareRow.pss).toFixed(1)} MB (target at most +60 MB)`);
}
console.log(`idle CPU over ${CPU_WINDOW_MS / 1000} s, % of one core (targets: at most 3% for the program and for the X server in front, 0.5% unfocused and in the tray)`);
console.log('                                         program (all processes)   X server   focused  hidden   load');
for (const r of idle) {
  const name = r.build ? `${r.build}, ${r.name}` : r.name;
  console.log(`${name.padEnd(40)} ${r.program.toFixed(1).padStart(14)} %  ${r.xServer.toFixed(1).padStart(12)} %   ${(r.focused ? 'yes' : 'no').padEnd(7)}  ${(r.hidden ? 'yes' : 'no').padEnd(6)} ${r.load.toFixed(2)}`);
}
process.exit(0);
