// The web client's request schemas (web/src/core/contract), for the double's tests to hold its seeded
// records to: the TypeScript is transpiled into a temporary folder with the web's own TypeScript and
// zod (web/node_modules, installed by ./dev setup). The double itself never loads them.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '../../../web');
const contract = join(web, 'src/core/contract');

export async function loadContractSchemas() {
  const fromWeb = createRequire(join(web, 'package.json'));
  let ts;
  let zodUrl;
  try {
    ts = fromWeb('typescript');
    zodUrl = pathToFileURL(join(dirname(fromWeb.resolve('zod/package.json')), 'index.js')).href;
  } catch {
    throw new Error('the web client\'s packages are missing: run ./dev setup (npm ci in web) first');
  }
  const out = mkdtempSync(join(tmpdir(), 'contract-'));
  try {
    for (const name of ['schemas', 'constants']) {
      const source = readFileSync(join(contract, `${name}.ts`), 'utf8');
      const js = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } }).outputText;
      writeFileSync(join(out, `${name}.mjs`), js.replace(/from 'zod'/g, `from '${zodUrl}'`).replace(/from '\.\/constants'/g, "from './constants.mjs'"));
    }
    return await import(pathToFileURL(join(out, 'schemas.mjs')).href);
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}
