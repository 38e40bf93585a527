import { configDefaults, defineConfig } from 'vitest/config';

const shared = {
  environment: 'happy-dom' as const,
  setupFiles: ['src/testSetup.ts'],
  restoreMocks: true,
};

// Files that build tens of megabytes of file bytes: in a long-lived VM worker each such buffer costs
// seconds, so they keep a worker of their own per file.
const heavyBytes = ['src/files/blobCache.test.ts', 'src/files/FilesScreen.test.tsx'];

export default defineConfig({
  define: { __SERVICE_ORIGIN__: JSON.stringify(''), __FONT_SERVICE_HOST__: JSON.stringify(''), __BUILD_ID__: JSON.stringify('20260929150000-test01') },
  test: {
    projects: [
      {
        extends: true,
        // Each test file still gets a fresh window and fresh modules of its own, in a VM context of a
        // worker that lives on: a worker per file paid for loading happy-dom, vitest and the
        // dependencies again each time, most of the stage's work.
        test: { ...shared, name: 'unit', pool: 'vmThreads', include: ['src/**/*.test.{ts,tsx}'], exclude: [...configDefaults.exclude, ...heavyBytes] },
      },
      { extends: true, test: { ...shared, name: 'unit-bytes', pool: 'forks', include: heavyBytes } },
    ],
  },
});
