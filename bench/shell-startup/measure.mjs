// Start-to-first-paint and idle memory of the shell on its sign-in page, beside a bare WebKitGTK
// window on a blank custom-scheme page. Both are started by WebKitWebDriver the same way; first
// paint is the page's own first-contentful-paint entry; memory is the program with all its web
// processes, idle for a few seconds. Prints figures only.
//   node measure.mjs <tolmur> <bare-window> [<shell-with-fixture-page>]        (run through ./run)
// The third program, when given, is the shell serving the end-to-end suite's small fixture page:
// it tells the shell's own cost apart from the web client's.
import { readFileSync, readdirSync } from 'node:fs';
import { startDesktop, stopDesktop, cleanDesktop, sleep } from '../../shell/tests/e2e/desktop.mjs';
import { launchShell } from '../../shell/tests/e2e/shell.mjs';

const [shellBinary, bareBinary, fixtureBinary] = process.argv.slice(2);
const RUNS = 5;
const IDLE_MS = 5000;

function childrenOf(pid) {
  const kids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) kids.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return kids;
}

function tree(pid) {
  return [pid, ...childrenOf(pid).flatMap(tree)];
}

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

async function measure(binary, ready) {
  const shell = await launchShell(binary);
  await shell.waitForPage(ready, 30000);
  const paint = await shell.value(() => {
    const entries = performance.getEntriesByType('paint');
    const first = entries.find((e) => e.name === 'first-contentful-paint') ?? entries.find((e) => e.name === 'first-paint');
    return first ? performance.timeOrigin + first.startTime : null;
  });
  await sleep(IDLE_MS);
  // The driver's child is the program; the program's children are its web and network processes.
  const program = childrenOf(shell.driverPid)[0];
  const memory = memoryOf(tree(program));
  await shell.close();
  return { firstPaintMs: paint === null ? NaN : paint - shell.startedAt, ...memory };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const desktop = await startDesktop();
const runs = { bare: [], shell: [], 'shell, fixture': [] };
for (let i = 0; i < RUNS; i++) {
  runs.bare.push(await measure(bareBinary, () => document.readyState === 'complete'));
  runs.shell.push(await measure(shellBinary, () => !!document.querySelector('input[type="password"]')));
  if (fixtureBinary) runs['shell, fixture'].push(await measure(fixtureBinary, () => document.readyState === 'complete'));
}
stopDesktop();
cleanDesktop(desktop);

const figure = (list, key) => median(list.map((r) => r[key]));
const rows = Object.keys(runs).filter((name) => runs[name].length).map((name) => ({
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
const [bare, shell] = rows;
console.log(`start-up ratio ${(shell.paint / bare.paint).toFixed(2)}x (target at most 1.30x)`);
console.log(`memory over the bare window: RSS +${(shell.rss - bare.rss).toFixed(1)} MB, PSS +${(shell.pss - bare.pss).toFixed(1)} MB (target at most +60 MB)`);
process.exit(0);
