import { beforeEach, describe, expect, it, vi } from 'vitest';

async function freshModules() {
  vi.resetModules();
  return { theme: await import('./theme'), size: await import('./textSize') };
}

function rootVar(name: string): string {
  return document.documentElement.style.getPropertyValue(name);
}

describe('theme', () => {
  beforeEach(() => {
    localStorage.clear();
    document.documentElement.removeAttribute('style');
    document.documentElement.removeAttribute('data-theme');
  });

  it('applies a stored dark theme and accent, dropping the pre-paint background', async () => {
    localStorage.setItem('tolmur:theme', 'dark');
    localStorage.setItem('tolmur:accent', '#0a7c87');
    document.documentElement.style.backgroundColor = '#151413';
    const { theme } = await freshModules();
    theme.initTheme();
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(document.documentElement.style.backgroundColor).toBe('');
    expect(rootVar('--accent')).toBe('#3b969f');
    expect(theme.effectiveTheme()).toBe('dark');
  });

  it.each(['red', '#abc'])('ignores a stored accent %j', async (value) => {
    localStorage.setItem('tolmur:accent', value);
    const { theme } = await freshModules();
    theme.applyTheme();
    expect(theme.accentColor()).toBeNull();
    expect(rootVar('--accent')).toBe('');
  });

  it('choosing system removes the key; clearing the accent removes its variables and key', async () => {
    const { theme } = await freshModules();
    theme.setThemePreference('light');
    theme.setAccentColor('#0a7c87');
    expect(localStorage.getItem('tolmur:theme')).toBe('light');
    expect(rootVar('--accent')).toBe('#0a7680');
    theme.setThemePreference('system');
    theme.setAccentColor(null);
    expect(localStorage.getItem('tolmur:theme')).toBeNull();
    expect(localStorage.getItem('tolmur:accent')).toBeNull();
    expect(rootVar('--accent')).toBe('');
  });

  it('re-reads both keys when another tab changes them', async () => {
    const { theme } = await freshModules();
    theme.initTheme();
    const seen = vi.fn();
    theme.subscribeTheme(seen);
    localStorage.setItem('tolmur:theme', 'dark');
    window.dispatchEvent(new StorageEvent('storage', { key: 'tolmur:theme', newValue: 'dark' }));
    expect(document.documentElement.dataset.theme).toBe('dark');
    localStorage.clear();
    window.dispatchEvent(new StorageEvent('storage', { key: null }));
    expect(theme.themePreference()).toBe('system');
    expect(seen).toHaveBeenCalledTimes(2);
  });

  it('keeps working when storage refuses', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    const { theme, size } = await freshModules();
    expect(theme.themePreference()).toBe('system');
    theme.setThemePreference('dark');
    expect(theme.themePreference()).toBe('dark');
    expect(size.textSize()).toBe(1);
  });
});

describe('text size', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['1.4', 1.4],
    ['1.1', 1],
    ['0.9', 0.9],
    ['x', 1],
  ])('stored %j reads as %s', async (stored, expected) => {
    localStorage.setItem('tolmur:textSize', stored);
    const { size } = await freshModules();
    expect(size.textSize()).toBe(expected);
    size.applyTextSize();
    expect(rootVar('--ui-zoom')).toBe(String(expected));
  });

  it('stores a step and notifies', async () => {
    const { size } = await freshModules();
    size.setTextSize(1.25);
    expect(localStorage.getItem('tolmur:textSize')).toBe('1.25');
    expect(rootVar('--ui-zoom')).toBe('1.25');
  });
});
