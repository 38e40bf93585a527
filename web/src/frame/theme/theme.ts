import { useSyncExternalStore } from 'react';
import { accentPalette, accentVariableNames, isHexColor, themeBackground, type Theme } from './color';
import { readKey, writeKey } from '../kit/storage';

export type ThemePreference = 'system' | 'light' | 'dark';

export const themePreferences: readonly ThemePreference[] = ['system', 'light', 'dark'];

const THEME_KEY = 'tolmur:theme';
const ACCENT_KEY = 'tolmur:accent';
const DARK_QUERY = '(prefers-color-scheme: dark)';

function storedPreference(): ThemePreference {
  const value = readKey(THEME_KEY);
  return value === 'light' || value === 'dark' ? value : 'system';
}

function storedAccent(): string | null {
  const value = readKey(ACCENT_KEY);
  return isHexColor(value) ? value : null;
}

let preference: ThemePreference = storedPreference();
let accent: string | null = storedAccent();
let effective: Theme = 'light';
const subscribers = new Set<() => void>();

function systemPrefersDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;
}

export function resolveTheme(pref: ThemePreference, systemDark: boolean): Theme {
  if (pref === 'system') return systemDark ? 'dark' : 'light';
  return pref;
}

export function themePreference(): ThemePreference {
  return preference;
}

export function effectiveTheme(): Theme {
  return effective;
}

export function accentColor(): string | null {
  return accent;
}

export function applyTheme(): void {
  effective = resolveTheme(preference, systemPrefersDark());
  const root = document.documentElement;
  if (root.dataset.theme !== effective) root.dataset.theme = effective;
  root.style.colorScheme = effective;
  root.style.removeProperty('background-color');
  for (const name of accentVariableNames) root.style.removeProperty(`--${name}`);
  const palette = accent ? accentPalette(accent, effective) : null;
  if (palette) for (const name of accentVariableNames) root.style.setProperty(`--${name}`, palette[name]);
  document.querySelector('meta[name="theme-color"]')?.setAttribute('content', themeBackground[effective]);
  for (const callback of [...subscribers]) callback();
}

export function setThemePreference(pref: ThemePreference): void {
  preference = themePreferences.includes(pref) ? pref : 'system';
  writeKey(THEME_KEY, preference === 'system' ? null : preference);
  applyTheme();
}

export function setAccentColor(colour: string | null): void {
  accent = isHexColor(colour) ? colour : null;
  writeKey(ACCENT_KEY, accent);
  applyTheme();
}

export function subscribeTheme(callback: () => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}

export function useThemePreference(): ThemePreference {
  return useSyncExternalStore(subscribeTheme, themePreference, themePreference);
}

export function useAccentColor(): string | null {
  return useSyncExternalStore(subscribeTheme, accentColor, accentColor);
}

let initialised = false;

/** Applies the theme and keeps it following the system and the other tabs of the site. */
export function initTheme(): void {
  applyTheme();
  if (initialised) return;
  initialised = true;
  if (typeof matchMedia === 'function') {
    matchMedia(DARK_QUERY).addEventListener('change', () => {
      if (preference === 'system') applyTheme();
    });
  }
  window.addEventListener('storage', (event) => {
    if (event.key !== null && event.key !== THEME_KEY && event.key !== ACCENT_KEY) return;
    preference = storedPreference();
    accent = storedAccent();
    applyTheme();
  });
}
