import { defineConfig } from 'vitest/config';
import { chooseWorkers } from './e2e/support/workers';

// Each worker brings its own browser and service double (e2e/support/globalSetup.ts).
const { workers } = chooseWorkers();

// Browser tests: the built client served by the service double, driven in Debian's chromium.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.test.ts'],
    globalSetup: ['e2e/support/globalSetup.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    maxWorkers: workers,
    // The files of a worker share its loaded modules (playwright's client, the support files): loading
    // them again for every file cost a second of processor time per file. No file keeps state in a
    // shared module beyond its own hooks, which set it before each use.
    isolate: false,
    // A page under a loaded machine can take seconds to show what a test waits for; a poll ends as soon
    // as its check holds, so the long limit costs a passing run nothing.
    expect: { poll: { timeout: 10_000 } },
    // A browser test that fails is run once more before it counts as failed: a starved machine can
    // drop a frame or a key press that no wait can see. Tests that needed the second run are listed
    // at the end of ./dev test (testing/summarize.mjs), so a flaky one stays in sight.
    retry: 1,
  },
});
