import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { pageFiles } from './src/frame/build/pageFiles';
import { pdfAssets } from './src/files/build/pdfAssets';

const featureDoor = /[\\/]src[\\/](conversations|groups|files|tasks|calls|mail|assistant)[\\/]index\.ts$/;
const frameIndex = /[\\/]src[\\/]frame[\\/](?!desktop[\\/])[^\\/]+[\\/]index\.ts$/;

// The service origin is fixed at build time; empty means the page's own origin.
// Mode "harness" builds the store harness of the browser tests (harness/, never part of the client)
// into dist-harness; the service double serves it at /__harness/ when started with --test.
export default defineConfig(({ mode }) => ({
  ...(mode === 'harness' ? { root: 'harness', base: '/__harness/', publicDir: false as const } : {}),
  plugins: [react(), pageFiles(process.env.TOLMUR_BUILD_ID ?? Date.now().toString(36)), ...(mode === 'harness' ? [] : [pdfAssets()])],
  define: {
    __SERVICE_ORIGIN__: JSON.stringify(process.env.TOLMUR_SERVICE_ORIGIN ?? ''),
    // The web-font service; empty leaves the fallback fonts.
    __FONT_SERVICE_HOST__: JSON.stringify(process.env.TOLMUR_FONT_HOST ?? 'https://fonts.googleapis.com'),
  },
  // The video worker loads its library as a module of its own.
  worker: { format: 'es' as const },
  build: {
    outDir: mode === 'harness' ? '../dist-harness' : mode === 'development' ? 'dist-dev' : 'dist',
    emptyOutDir: true,
    sourcemap: process.env.TOLMUR_SOURCEMAP === "1",
    target: 'es2022',
    // A feature's door only passes on names: a page that uses one of them takes that module alone,
    // not every module the door names (with its styles) into its own chunk. So do the frame's folder
    // indexes, but the desktop's, which is the shell's start-up itself.
    rollupOptions: { treeshake: { moduleSideEffects: (id: string) => !featureDoor.test(id) && !frameIndex.test(id) } },
  },
}));
