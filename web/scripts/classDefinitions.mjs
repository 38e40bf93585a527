// Fails when two stylesheets define the same class, so that a class means one thing whatever screen
// loaded first. A stylesheet defines a class with a rule whose whole selector is that class (with
// plain states such as :hover, under a media query or the dark theme's root); a class styled inside
// another one's rule (`.mail-preview .btn`, `.conv:has(> .qx-side)`) is only used there.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), process.argv[2] ?? '../src');
const THEME_ROOT = /^:root\[data-theme=["']?\w+["']?\]\s+/;
const DEFINITION = /^\.([\w-]+)(?::{1,2}[\w-]+(?:\([^().]*\))?)*$/;

function walk(folder, out = []) {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) walk(path, out);
    else if (name.endsWith('.css')) out.push(path);
  }
  return out;
}

/** The classes a stylesheet defines, each with the line of its first definition. */
function definedClasses(css) {
  const found = new Map();
  const text = css.replace(/\/\*[\s\S]*?\*\//g, (comment) => comment.replace(/[^\n]/g, ' '));
  for (const match of text.matchAll(/([^{}@;]+)\{/g)) {
    const line = text.slice(0, match.index).split('\n').length + match[1].slice(0, match[1].length - match[1].trimStart().length).split('\n').length - 1;
    for (const selector of match[1].split(',')) {
      const name = selector.trim().replace(THEME_ROOT, '').match(DEFINITION)?.[1];
      if (name && !found.has(name)) found.set(name, line);
    }
  }
  return found;
}

const owners = new Map();
for (const file of walk(root)) {
  for (const [name, line] of definedClasses(readFileSync(file, 'utf8'))) {
    owners.set(name, [...(owners.get(name) ?? []), `${relative(root, file)}:${line}`]);
  }
}
const twice = [...owners].filter(([, where]) => where.length > 1);
for (const [name, where] of twice) console.error(`.${name} is defined in ${where.length} stylesheets: ${where.join(', ')}`);
if (twice.length) {
  console.error(`${twice.length} classes defined twice: give each component's classes its own prefix.`);
  process.exit(1);
}
console.log(`${owners.size} classes, each defined in one stylesheet`);
