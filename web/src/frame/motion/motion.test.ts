// The style sheets' endless animations, read as text: each must be cheap to keep running, because a
// web view without a GPU repaints a smoothly animated element on every frame for as long as it shows.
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

const endless = styleSheets(src).flatMap((file) =>
  [...readFileSync(file, 'utf8').matchAll(/animation:\s*([^;]*\binfinite\b[^;]*);/g)].map((m) => ({ file, value: m[1] })),
);

describe('endless animations', () => {
  it('exist (the scan reads the style sheets)', () => {
    expect(endless.length).toBeGreaterThan(0);
  });

  it.each(endless)('$file: "$value" changes in steps, not on every frame', ({ value }) => {
    expect(value).toMatch(/\bsteps\(/);
  });

  it('are paused while the window is idle', () => {
    const base = readFileSync(join(src, 'frame', 'styles', 'base.css'), 'utf8');
    expect(base).toMatch(/:root\[data-window-idle\] \*[^{]*\{\s*animation-play-state: paused !important;/);
  });
});
