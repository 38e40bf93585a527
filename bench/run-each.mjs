// Runs benchmarks of this folder one after another, each in a process of its own, so that each starts
// its own page and double.
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export function runEach(benches) {
  for (const bench of benches) {
    const run = spawnSync(process.execPath, [join(here, bench)], { stdio: 'inherit' });
    if (run.status !== 0) console.log(`${bench} ended with status ${run.status}`);
  }
}
