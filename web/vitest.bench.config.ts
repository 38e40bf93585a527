import { defineConfig } from 'vitest/config';

// Benchmarks under ../bench print figures; they are never part of the test run.
//   cd web && npx vitest bench --run --config vitest.bench.config.ts
export default defineConfig({
  define: { __SERVICE_ORIGIN__: JSON.stringify(''), __FONT_SERVICE_HOST__: JSON.stringify('') },
  server: { fs: { allow: ['..'] } },
  test: {
    root: '..',
    environment: 'node',
    // fake-indexeddb, for the IndexedDB figures.
    setupFiles: ['web/src/testSetup.ts'],
    include: [],
    benchmark: { include: ['bench/**/*.bench.ts'] },
  },
});
