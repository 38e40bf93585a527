// Person colours (the same on every device, whatever the id's case) and organization accents.
import type { Organization } from '../../core/entities';

export const personPalette = ['#2F6FDB', '#1A7F51', '#7C4DDB', '#0A7C87', '#B83280', '#4C51BF', '#52606D', '#C53030'];
const NO_PERSON_COLOR = '#8a8177';
export const FALLBACK_ORG_COLOR = '#B45309';

/** FNV-1a over the lower-cased id's UTF-16 codes, modulo the palette. */
export function personColorIndex(id: string): number {
  let hash = 2166136261;
  const lower = id.toLowerCase();
  for (let i = 0; i < lower.length; i++) {
    hash ^= lower.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash % 8;
}

export function personColor(id: string | null | undefined): string {
  return id ? personPalette[personColorIndex(id)] : NO_PERSON_COLOR;
}

/** The colour as a theme variable, for names coloured in text. */
export function personColorVar(id: string | null | undefined): string {
  return id ? `var(--pc-${personColorIndex(id)})` : 'var(--muted)';
}

/** Contrast of a six-digit hex colour against white; anything unreadable counts as 1. */
export function contrastWithWhite(color: string): number {
  const m = /^#?([0-9a-f]{6})$/i.exec(color.trim());
  if (!m) return 1;
  const channel = (offset: number) => {
    const c = parseInt(m[1].slice(offset, offset + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * channel(0) + 0.7152 * channel(2) + 0.0722 * channel(4);
  return 1.05 / (luminance + 0.05);
}

export function orgAccentColor(org: Organization | null | undefined): string {
  const bg = org?.colorBg;
  return bg && contrastWithWhite(bg) >= 4.5 ? bg : FALLBACK_ORG_COLOR;
}
