import { defineConfig } from 'vitest/config';

// The looks check (looks/): one browser and one demo double, the screens in turn, apart from the
// browser tests so that its time shows as a stage of its own.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['looks/**/*.test.ts'],
    testTimeout: 120_000,
    hookTimeout: 60_000,
    maxWorkers: 1,
    fileParallelism: false,
  },
});
