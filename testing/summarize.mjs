// Adds up every result file of a test run and prints the one closing line "N passed, N failed".
// Result files: vitest JSON (*.json with numPassedTests), JUnit XML (*.xml, as ctest writes it),
// and stage records (*.stage.json) for stages that count their own cases or could not run.
// Before it, the time of each stage as ./dev noted it (stage-times.tsv: name, seconds) and their total
// beside the budget of a machine of this size; the browser stage's slowest files and tests, and the
// workers and cores it used (web-e2e.run, written by web/e2e/support/globalSetup.ts).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { runCores } from './machine.mjs';

const dir = process.argv[2];
let passed = 0;
let failed = 0;
const lines = [];
// The names of what failed, so a run whose log is cut still says which test to look at.
const failures = [];
// Tests that passed only when run again (the browser tests get a second run): not failures, but named.
const retried = [];
const firstLine = (text) => String(text ?? '').split('\n').find((l) => l.trim()) ?? '';
const SLOWEST = 20;
// What the browser stage spent its time on: its files and tests, each with its own time.
const slowest = { files: [], tests: [] };

for (const name of readdirSync(dir).sort()) {
  // Folders hold what a stage leaves to look at (the looks check's screenshots), not results.
  if (statSync(join(dir, name)).isDirectory()) continue;
  const text = readFileSync(join(dir, name), 'utf8');
  let p = 0;
  let f = 0;
  if (name.endsWith('.stage.json')) {
    const r = JSON.parse(text);
    p = r.passed;
    f = r.failed;
  } else if (name.endsWith('.json')) {
    const r = JSON.parse(text);
    p = r.numPassedTests ?? 0;
    // A file that failed to load has no test results of its own; count it as one failure.
    const broken = (r.testResults ?? []).filter((t) => t.status === 'failed' && !(t.assertionResults ?? []).length);
    f = (r.numFailedTests ?? 0) + broken.length;
    // A run that failed with no failed test (a worker that died, an error outside any test) lost the
    // files it was running: count it as one failure.
    if (r.success === false && f === 0) f = 1;
    for (const file of r.testResults ?? []) {
      const where = file.name ? file.name.replace(/^.*\/(e2e|src)\//, '$1/') : name;
      if (name === 'web-e2e.json') {
        slowest.files.push({ what: where, ms: (file.endTime ?? 0) - (file.startTime ?? 0) });
        for (const t of file.assertionResults ?? []) slowest.tests.push({ what: `${where} > ${t.fullName ?? t.title}`, ms: t.duration ?? 0 });
      }
      if (file.status === 'failed' && !(file.assertionResults ?? []).length) failures.push(`${where}: ${firstLine(file.message)}`);
      for (const t of file.assertionResults ?? []) {
        if (t.status === 'failed') failures.push(`${where} > ${t.fullName ?? t.title}: ${firstLine((t.failureMessages ?? [])[0])}`);
        else if (t.status === 'passed' && (t.failureMessages ?? []).length) retried.push(`${where} > ${t.fullName ?? t.title}: ${firstLine(t.failureMessages[0])}`);
      }
    }
  } else if (name.endsWith('.xml')) {
    for (const m of text.matchAll(/<testsuite\b([^>]*)>/g)) {
      const attr = (k) => Number((m[1].match(new RegExp(`\\b${k}="(\\d+)"`)) ?? [])[1] ?? 0);
      const bad = attr('failures') + attr('errors');
      p += attr('tests') - bad - attr('skipped') - attr('disabled');
      f += bad;
    }
    for (const m of text.matchAll(/<testcase\b([^>]*?)(?:\/>|>([\s\S]*?)<\/testcase>)/g)) {
      const body = m[2] ?? '';
      if (!/<(failure|error)\b/.test(body)) continue;
      const nameOf = (m[1].match(/\bname="([^"]*)"/) ?? [])[1] ?? '?';
      const message = (body.match(/<(?:failure|error)\b[^>]*\bmessage="([^"]*)"/) ?? [])[1] ?? '';
      failures.push(`${name} > ${nameOf}: ${firstLine(message)}`);
    }
  } else {
    continue;
  }
  lines.push(`  ${name}: ${p} passed, ${f} failed`);
  passed += p;
  failed += f;
}

const clock = (seconds) => `${Math.floor(seconds / 60)}m${String(seconds % 60).padStart(2, '0')}s`;
const noteFile = join(dir, 'web-e2e.run');
if (existsSync(noteFile) || slowest.files.length) {
  const note = existsSync(noteFile) ? JSON.parse(readFileSync(noteFile, 'utf8')) : {};
  const memory = note.memoryBytes ? `, ${(note.memoryBytes / 2 ** 30).toFixed(1)} GB free` : '';
  lines.push(`browser tests: ${note.workers ?? '?'} workers on ${note.cores ?? '?'} cores${memory}`);
  const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`.padStart(8);
  for (const [kind, list] of Object.entries(slowest)) {
    lines.push(`  the ${SLOWEST} slowest ${kind}:`);
    for (const { what, ms } of list.sort((a, b) => b.ms - a.ms).slice(0, SLOWEST)) lines.push(`  ${seconds(ms)}  ${what.slice(0, 200)}`);
  }
}
const timesFile = join(dir, 'stage-times.tsv');
if (existsSync(timesFile)) {
  const stages = readFileSync(timesFile, 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => line.split('\t'))
    .map(([name, seconds]) => [name, Number(seconds)]);
  const summed = stages.reduce((sum, [, seconds]) => sum + seconds, 0);
  // The run's own clock (./dev writes it at the end): stages that ran side by side count once.
  const runFile = join(dir, 'run-seconds');
  const total = existsSync(runFile) ? Number(readFileSync(runFile, 'utf8')) || summed : summed;
  const width = Math.max(5, ...stages.map(([name]) => name.length));
  lines.push('stage times:');
  for (const [name, seconds] of stages) lines.push(`  ${name.padEnd(width)}  ${clock(seconds).padStart(7)}`);
  const cores = runCores();
  const budget = budgetMinutes(cores);
  const share = Math.round((total / 60 / budget) * 100);
  lines.push(`  ${'total'.padEnd(width)}  ${clock(total).padStart(7)}  of the ${budget}-minute budget for ${cores} cores (${share}%)`);
  if (summed > total + 60) lines.push(`  (the stages add up to ${clock(summed)}: the shell's ran beside the web's)`);
}

/**
 * The whole run's budget on a machine of `cores`: a part that does not shrink with cores (setup, the
 * steps one after another) and the tests' work shared among the cores; 45 minutes on 2 cores, 15 on 8.
 */
function budgetMinutes(cores) {
  return Math.round(5 + 80 / cores);
}

if (retried.length) {
  lines.push('passed on a second run:');
  for (const r of retried) lines.push(`  ${r.slice(0, 400)}`);
}
if (failures.length) {
  lines.push('failed:');
  for (const f of failures) lines.push(`  ${f.slice(0, 400)}`);
}
console.log(lines.join('\n'));
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed > 0 || passed === 0 ? 1 : 0;
