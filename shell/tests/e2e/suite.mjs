// Runs the shell's end-to-end suites and writes their results as JUnit XML.
//   node suite.mjs <build-dir> <results-dir> [bridge]   (inside xvfb-run and dbus-run-session; see ./run)
// "bridge" runs the suites of the real web client in the shell, on a desktop of their own.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDesktop, stopDesktop, cleanDesktop } from './desktop.mjs';
import { startFrameServer } from './frame-server.mjs';
import { bridgeSuites } from './bridge_suites.mjs';
import { mediaSuites } from './media_suites.mjs';
import { suites as shellSuites } from './suites.mjs';

const [buildDir, resultsDir, set] = process.argv.slice(2);
// E2E_SUITES (names separated by commas) runs only those suites of the set, for working on one surface.
const only = process.env.E2E_SUITES?.split(',').map((name) => name.trim()).filter(Boolean);
const suites = (set === 'bridge' ? [...bridgeSuites, ...mediaSuites] : shellSuites).filter((suite) => !only || only.includes(suite.name));
const binaries = {
  fixture: join(buildDir, 'e2e', 'tolmur-e2e-fixture'),
  app: join(buildDir, 'tolmur'),
};

function escapeXml(text) {
  return String(text).replace(/[<>&"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c]);
}

async function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

const results = [];
const desktop = await startDesktop();
const frames = await startFrameServer(desktop.root);
const context = { desktop, frames, binaries, assert };

for (const suite of suites) {
  let state;
  let setupError = null;
  const pending = suite.setup ? suite.setup(context) : Promise.resolve({});
  try {
    state = await withTimeout(pending, 60000, `${suite.name} set-up`);
  } catch (error) {
    setupError = error;
    // A set-up that overran goes on in the background; whatever it ends up starting (the double on
    // its fixed port, a shell) must be stopped before the next suite starts its own.
    const late = await withTimeout(pending, 60000, `${suite.name} late set-up`).catch(() => null);
    if (late && suite.teardown) await suite.teardown({ ...context, ...late }).catch(() => undefined);
  }
  for (const test of suite.tests) {
    const started = Date.now();
    let failure = setupError;
    if (!failure) {
      try {
        await withTimeout(test.run({ ...context, ...state }), test.timeoutMs ?? 30000, test.name);
      } catch (error) {
        failure = error;
      }
    }
    const seconds = (Date.now() - started) / 1000;
    results.push({ suite: suite.name, name: test.name, seconds, failure });
    console.log(`${failure ? 'FAIL' : 'ok  '} ${suite.name} > ${test.name}${failure ? `\n     ${failure.stack ?? failure}` : ''}`);
  }
  try {
    if (suite.teardown && state) await suite.teardown({ ...context, ...state });
  } catch (error) {
    console.log(`     (${suite.name} tear-down: ${error.message})`);
  }
}

frames.close();
stopDesktop();
try {
  cleanDesktop(desktop);
} catch (error) {
  // A helper process of the web view may still be writing its caches; the results matter more.
  console.log(`     (leaving ${desktop.root}: ${error.message})`);
}

const bySuite = new Map();
for (const r of results) bySuite.set(r.suite, [...(bySuite.get(r.suite) ?? []), r]);
let xml = '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites name="shell-e2e">\n';
for (const [name, cases] of bySuite) {
  const failures = cases.filter((c) => c.failure).length;
  const time = cases.reduce((t, c) => t + c.seconds, 0).toFixed(3);
  xml += `  <testsuite name="${escapeXml(name)}" tests="${cases.length}" failures="${failures}" errors="0" skipped="0" time="${time}">\n`;
  for (const c of cases) {
    xml += `    <testcase classname="shell-e2e.${escapeXml(name)}" name="${escapeXml(c.name)}" time="${c.seconds.toFixed(3)}"`;
    xml += c.failure
      ? `>\n      <failure message="${escapeXml(c.failure.message ?? c.failure)}">${escapeXml(c.failure.stack ?? c.failure)}</failure>\n    </testcase>\n`
      : ' />\n';
  }
  xml += '  </testsuite>\n';
}
xml += '</testsuites>\n';
writeFileSync(join(resultsDir, set === 'bridge' ? 'shell-e2e-bridge.xml' : 'shell-e2e.xml'), xml);
const failed = results.filter((r) => r.failure).length;
console.log(`shell e2e: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
