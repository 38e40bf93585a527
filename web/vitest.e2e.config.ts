import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// Browser tests spend most of their time waiting on the page, so more workers than cores pay off.
// Each worker has its own service double (e2e/support/globalSetup.ts) and its own browser.
const workers = Number(process.env.E2E_WORKERS) || Math.max(2, Math.ceil(availableParallelism() * 1.5));

// Browser tests: the built client served by the service double, driven in Debian's chromium.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.test.ts'],
    globalSetup: ['e2e/support/globalSetup.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    maxWorkers: workers,
    // A page under a loaded machine can take seconds to show what a test waits for; a poll ends as soon
    // as its check holds, so the long limit costs a passing run nothing.
    expect: { poll: { timeout: 10_000 } },
  },
});
