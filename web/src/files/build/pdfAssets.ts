import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, relative } from 'node:path';
import type { Plugin } from 'vite';

/** The folders of pdf.js's data that its worker fetches by address: decoders, fonts, character maps, colour profiles. */
export const PDF_ASSET_FOLDERS = ['wasm', 'standard_fonts', 'cmaps', 'iccs'] as const;

function filesUnder(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

/** Copies pdf.js's data folders into the build under "/pdfjs/", and serves them there in development. */
export function pdfAssets(): Plugin {
  const root = dirname(createRequire(import.meta.url).resolve('pdfjs-dist/package.json'));
  const files = () => PDF_ASSET_FOLDERS.flatMap((folder) => filesUnder(join(root, folder)));
  return {
    name: 'tolmur-pdf-assets',
    configureServer(server) {
      server.middlewares.use('/pdfjs/', (req, res, next) => {
        const wanted = join(root, decodeURIComponent((req.url ?? '').split('?')[0]));
        if (!wanted.startsWith(root) || !PDF_ASSET_FOLDERS.some((f) => relative(root, wanted).startsWith(`${f}/`))) return next();
        try {
          res.end(readFileSync(wanted));
        } catch {
          next();
        }
      });
    },
    generateBundle() {
      for (const path of files()) this.emitFile({ type: 'asset', fileName: `pdfjs/${relative(root, path)}`, source: readFileSync(path) });
    },
  };
}
