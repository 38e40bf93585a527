import { twoDigits } from '../../core/calendarKeys';

export type Theme = 'light' | 'dark';

/** The page colour of each theme: the surface a custom accent must read against. */
export const themeBackground: Record<Theme, string> = { light: '#f4f1ea', dark: '#151413' };

const HEX = /^#[0-9a-fA-F]{6}$/;

export function isHexColor(value: unknown): value is string {
  return typeof value === 'string' && HEX.test(value);
}

function channels(colour: string): [number, number, number] {
  return [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16)) as [number, number, number];
}

const hex2 = (n: number): string => twoDigits(n.toString(16));

/** Each channel moved a fraction `t` of the way toward `level` (0 black, 255 white). */
export function mixColor(colour: string, level: number, t: number): string {
  return '#' + channels(colour).map((c) => hex2(Math.floor(c * (1 - t) + level * t + 0.5))).join('');
}

export function relativeLuminance(colour: string): number {
  const [r, g, b] = channels(colour).map((c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrastRatio(a: string, b: string): number {
  const la = relativeLuminance(a);
  const lb = relativeLuminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

export interface AccentVariables {
  accent: string;
  'accent-ink': string;
  'accent-fill': string;
  'on-accent': string;
  'accent-soft': string;
  'accent-soft-2': string;
  'accent-line': string;
}

export const accentVariableNames = [
  'accent',
  'accent-ink',
  'accent-fill',
  'on-accent',
  'accent-soft',
  'accent-soft-2',
  'accent-line',
] as const;

/**
 * The accent variables for a chosen colour: its text form is pushed toward black (light) or white
 * (dark) until it reads at 4.5:1 on the page and on its own soft background.
 */
export function accentPalette(accent: string, theme: Theme): AccentVariables | null {
  if (!isHexColor(accent)) return null;
  const surface = themeBackground[theme];
  const dark = theme === 'dark';
  const soft = mixColor(accent, dark ? 20 : 255, 0.88);
  let ink = accent;
  for (let k = 1; k <= 20; k++) {
    if (contrastRatio(ink, surface) >= 4.5 && contrastRatio(ink, soft) >= 4.5) break;
    ink = mixColor(accent, dark ? 255 : 0, k / 20);
  }
  return {
    accent: ink,
    'accent-ink': ink,
    'accent-fill': accent,
    'on-accent': contrastRatio('#ffffff', accent) >= 4.5 ? '#ffffff' : '#000000',
    'accent-soft': soft,
    'accent-soft-2': soft,
    'accent-line': mixColor(accent, dark ? 20 : 255, 0.6),
  };
}
