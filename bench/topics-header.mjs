// The conversation's head and topics over a 10,000-message window: the topic filter's switch, the
// options popover's opening and one zoom step, each measured in a page and double of its own.
// Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/topics-header.mjs
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
for (const bench of ['topic-filter.mjs', 'header-popover.mjs', 'conv-zoom.mjs']) {
  const run = spawnSync(process.execPath, [join(here, bench)], { stdio: 'inherit' });
  if (run.status !== 0) console.log(`${bench} ended with status ${run.status}`);
}
