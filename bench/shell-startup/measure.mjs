// Start-to-first-paint, idle memory and idle CPU of the shell beside a bare WebKitGTK window on a
// blank custom-scheme page. Every program is started by WebKitWebDriver the same way; first paint is
// the page's own first-contentful-paint entry; memory is the program with all its web processes, idle
// for a few seconds; idle CPU is what the program's processes (and, apart, the X server) spend while
// the window shows a screen and nobody touches it. Prints figures only.
//   node measure.mjs <tolmur> <bare-window> <shell-with-fixture-page> <shell-with-e2e-client>   (run through ./run)
// The fixture shell serves the end-to-end suite's small page: it tells the shell's own cost apart from
// the web client's. The e2e client talks to the service double over HTTPS on loopback, so the idle
// figures are taken signed in, on the home screen and on a conversation.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import {
  startDesktop, stopDesktop, cleanDesktop, sleep, processTree, statFields, endEarlierShells,
} from '../../shell/tests/e2e/desktop.mjs';
import { launchShell } from '../../shell/tests/e2e/shell.mjs';
import { startDouble, signIn } from '../../shell/tests/e2e/bridge_suites.mjs';

const [shellBinary, bareBinary, fixtureBinary, clientBinary] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const IDLE_MS = 5000;
const CPU_WINDOW_MS = 30000;
const LIMIT_MS = Number(process.env.BENCH_LIMIT_SECONDS ?? 900) * 1000;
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

async function measureAll() {
  const desktop = await startDesktop();
  const runs = { bare: [], shell: [], 'shell, fixture': [] };
  for (let i = 0; i < RUNS; i++) {
    runs.bare.push(await measure('the bare window', bareBinary, () => document.readyState === 'complete'));
    runs.shell.push(await measure('the shell', shellBinary, () => !!document.querySelector('input[type="password"]')));
    runs['shell, fixture'].push(await measure('the fixture shell', fixtureBinary, () => document.readyState === 'complete'));
  }

  const idle = [];
  step('the bare window to start for the idle figure');
  const bare = await launchShell(bareBinary);
  await bare.waitForPage(() => document.readyState === 'complete', 30000);
  step('the bare window to sit idle for 30 s');
  idle.push({ name: 'bare window', focused: await bare.value(() => document.hasFocus()), ...(await idleCpu(bare.programPid)) });
  await bare.close();

  step('the service double on port 47813');
  double = await startDouble();
  step('the e2e client to start');
  const client = await launchShell(clientBinary, { TOLMUR_TRUST_CERT: double.cert, TOLMUR_TRUST_HOST: '127.0.0.1' });
  step('the e2e client to sign in');
  await signIn(client);
  step('the home screen to sit idle for 30 s');
  const focused = () => client.value(() => document.hasFocus());
  idle.push({ name: 'shell, home', focused: await focused(), ...(await idleCpu(client.programPid)) });
  step('a conversation to open');
  await client.value((id) => {
    history.pushState(null, '', `/c/${id}`);
    dispatchEvent(new PopStateEvent('popstate'));
  }, CONVERSATION);
  await client.waitForPage(() => location.pathname.startsWith('/c/') && !!document.querySelector('textarea, [contenteditable="true"]'), 20000);
  step('the chat screen to sit idle for 30 s');
  idle.push({ name: 'shell, chat', focused: await focused(), ...(await idleCpu(client.programPid)) });
  step('the e2e client to close');
  await client.close();
  await double.stop();
  stopDesktop();
  cleanDesktop(desktop);
  return { runs, idle };
}

const { runs, idle } = await measureAll().catch((error) => giveUp(`(${error.message})`));
clearTimeout(limit);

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
const [bareRow, shellRow] = rows;
console.log(`start-up ratio ${(shellRow.paint / bareRow.paint).toFixed(2)}x (target at most 1.30x)`);
console.log(`memory over the bare window: RSS +${(shellRow.rss - bareRow.rss).toFixed(1)} MB, PSS +${(shellRow.pss - bareRow.pss).toFixed(1)} MB (target at most +60 MB)`);
console.log(`idle CPU over ${CPU_WINDOW_MS / 1000} s, % of one core (target at most 3% for the program)`);
console.log('                  program (all processes)   X server   window focused');
for (const r of idle) {
  console.log(`${r.name.padEnd(17)} ${r.program.toFixed(1).padStart(14)} %  ${r.xServer.toFixed(1).padStart(12)} %   ${r.focused ? 'yes' : 'no'}`);
}
process.exit(0);
