import { describe, expect, it } from 'vitest';
import { accentPalette, mixColor } from './color';

describe('accentPalette', () => {
  it.each([
    ['#0a7c87', 'light', '#0a7680', '#e2eff1', '#9dcbcf', '#ffffff'],
    ['#0a7c87', 'dark', '#3b969f', '#132022', '#103e42', '#ffffff'],
    ['#ffffff', 'light', '#666666', undefined, undefined, '#000000'],
    ['#ffffff', 'dark', '#ffffff', undefined, undefined, '#000000'],
    ['#ff7a5c', 'dark', '#ff7a5c', undefined, undefined, '#000000'],
    ['#ff7a5c', 'light', '#a64f3c', undefined, undefined, '#000000'],
    ['#0A7C87', 'light', '#0a7680', '#e2eff1', '#9dcbcf', '#ffffff'],
  ] as const)('%s in %s', (accent, theme, ink, soft, line, onAccent) => {
    const p = accentPalette(accent, theme)!;
    expect(p.accent).toBe(ink);
    expect(p['accent-ink']).toBe(ink);
    expect(p['accent-fill']).toBe(accent);
    expect(p['on-accent']).toBe(onAccent);
    if (soft) expect([p['accent-soft'], p['accent-soft-2']]).toEqual([soft, soft]);
    if (line) expect(p['accent-line']).toBe(line);
  });

  it.each(['red', '#abc', '#12345g', '', '#0a7c8700'])('ignores %j', (value) => {
    expect(accentPalette(value, 'light')).toBeNull();
  });

  it('rounds halves up and writes lower-case digits', () => {
    expect(mixColor('#010101', 0, 0.5)).toBe('#010101');
    expect(mixColor('#FF0000', 255, 0.5)).toBe('#ff8080');
  });
});
