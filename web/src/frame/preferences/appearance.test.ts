import { beforeEach, describe, expect, it } from 'vitest';
import { accentColor, setAccentColor, setThemePreference, themePreference } from '../theme';
import { applyAccountAppearance } from './personalPreferences';

beforeEach(() => {
  localStorage.clear();
  setThemePreference('light');
  setAccentColor('#112233');
});

describe('account appearance', () => {
  it('puts the account theme and accent over the device and stores them', () => {
    applyAccountAppearance({ sections: [], conversations: {}, appearance: { mode: 'dark', accent: '#aa0000' } });
    expect(themePreference()).toBe('dark');
    expect(accentColor()).toBe('#aa0000');
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(localStorage.getItem('tolmur:theme')).toBe('dark');
  });

  it('clears a device accent when the record has no appearance, leaving the theme', () => {
    applyAccountAppearance({ sections: [], conversations: {} });
    expect(accentColor()).toBeNull();
    expect(themePreference()).toBe('light');
  });

  it('clears the accent when the account holds none', () => {
    applyAccountAppearance({ sections: [], conversations: {}, appearance: { mode: 'system', accent: null } });
    expect(accentColor()).toBeNull();
    expect(themePreference()).toBe('system');
  });
});
