import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The service origin is fixed at build time; empty means the page's own origin.
export default defineConfig(({ mode }) => ({
  plugins: [react()],
  define: {
    __SERVICE_ORIGIN__: JSON.stringify(process.env.TOLMUR_SERVICE_ORIGIN ?? ''),
  },
  build: {
    outDir: mode === 'harness' ? 'dist-harness' : 'dist',
    sourcemap: false,
    target: 'es2022',
  },
}));
