// The style sheets' animations, read as text: one that repeats runs only under the root's mark of
// allowed motion, because a web view without a GPU repaints a moving element on every frame it shows.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

const src = join(__dirname, '..', '..');

function styleSheets(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return styleSheets(path);
    return entry.name.endsWith('.css') ? [path] : [];
  });
}

/** Every `animation` declaration with the selector of the rule that holds it. */
const animations = styleSheets(src).flatMap((file) => {
  const text = readFileSync(file, 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
  return [...text.matchAll(/animation(?:-iteration-count)?:\s*([^;}]*)/g)].map((m) => {
    const open = text.lastIndexOf('{', m.index);
    const selector = text.slice(Math.max(text.lastIndexOf('}', open), text.lastIndexOf('{', open - 1)) + 1, open).trim();
    return { file: file.slice(src.length + 1), selector, value: m[1].trim() };
  });
});
/** A selector list split at its top-level commas (not those inside `:is(...)`). */
const selectorsOf = (list: string) => list.split(/,(?![^(]*\))/).map((part) => part.trim());

// More than one turn: `infinite`, or an iteration count above 1.
const repeating = animations.filter(({ value }) => /\binfinite\b/.test(value) || value.split(/[\s,]+/).some((word) => /^\d*\.?\d+$/.test(word) && Number(word) > 1));

describe('animations that repeat', () => {
  it('exist (the scan reads the style sheets)', () => {
    expect(repeating.length).toBeGreaterThan(3);
  });

  it.each(repeating)('$file "$selector" runs only while motion is allowed', ({ selector }) => {
    for (const part of selectorsOf(selector)) expect(part).toMatch(/^:root\[data-motion\] /);
  });
});
