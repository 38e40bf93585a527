// Checks the feature folders of src as a graph: a feature reaches another only through its door
// (its index.ts), and no chain of features leads back to where it started. madge sees file cycles;
// a folder cycle passes through different files and slips past it.
import { readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../src');
const features = ['conversations', 'groups', 'files', 'tasks', 'calls', 'mail', 'assistant'];
const importPattern = /(?:^|[^\w.])(?:import|export)\s[^'"`;]*?from\s*['"]([^'"]+)['"]|import\(\s*['"]([^'"]+)['"]\s*\)|^\s*import\s*['"]([^'"]+)['"]/gm;

function walk(folder, out = []) {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) walk(path, out);
    else if (/\.(ts|tsx)$/.test(name)) out.push(path);
  }
  return out;
}

function resolveFile(from, spec) {
  if (!spec.startsWith('.')) return null;
  const base = resolve(dirname(from), spec);
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')]) {
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}

const featureOf = (file) => {
  const top = relative(root, file).split(sep)[0];
  return features.includes(top) ? top : null;
};
const isDoor = (file) => /^[^/\\]+[/\\]index\.tsx?$/.test(relative(root, file));
const isTest = (file) => /\.test\.tsx?$/.test(file);

const inner = [];
const edges = new Map(features.map((f) => [f, new Map()]));
for (const file of walk(root)) {
  const from = featureOf(file);
  if (!from) continue;
  const text = readFileSync(file, 'utf8');
  for (const match of text.matchAll(importPattern)) {
    const spec = match[1] ?? match[2] ?? match[3];
    const target = resolveFile(file, spec);
    const to = target && featureOf(target);
    if (!to || to === from) continue;
    if (!isDoor(target)) inner.push(`${relative(root, file)} -> ${spec}`);
    // A test may reach a neighbour to build its fixture; only the shipped code makes the layering.
    if (isTest(file)) continue;
    const via = edges.get(from);
    if (!via.has(to)) via.set(to, relative(root, file));
  }
}

function findCycle() {
  const state = new Map();
  const path = [];
  const visit = (node) => {
    state.set(node, 'open');
    path.push(node);
    for (const next of edges.get(node).keys()) {
      if (state.get(next) === 'open') return [...path.slice(path.indexOf(next)), next];
      if (!state.has(next)) {
        const found = visit(next);
        if (found) return found;
      }
    }
    path.pop();
    state.set(node, 'done');
    return null;
  };
  for (const f of features) {
    if (!state.has(f)) {
      const found = visit(f);
      if (found) return found;
    }
  }
  return null;
}

const count = process.argv.includes('--count');
if (count) {
  console.log(`imports into another feature's inner files: ${inner.length}`);
  process.exit(0);
}
let failed = false;
for (const line of inner) {
  console.error(`inner import of another feature: ${line}`);
  failed = true;
}
const cycle = findCycle();
if (cycle) {
  const steps = cycle.slice(0, -1).map((f, i) => `${f} -> ${cycle[i + 1]} (${edges.get(f).get(cycle[i + 1])})`);
  console.error(`feature folders form a cycle:\n  ${steps.join('\n  ')}`);
  failed = true;
}
if (failed) process.exit(1);
console.log('feature folders: every cross-feature import goes through a door; no folder cycle');
