import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { currentLanguage, setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import { setTextSize, textSize } from '../../frame/theme';
import { LanguageSetting, TextSizeSetting } from './DeviceSettings';
import { platformName, SessionsList } from './SessionsList';

let shown: Shown | null = null;

beforeEach(() => {
  localStorage.clear();
  setLanguage('es');
  setTextSize(1);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});


describe('device settings', () => {
  it('the text slider moves over the five sizes and names the step', async () => {
    shown = await show('/ajustes', <TextSizeSetting />);
    const range = shown.$<HTMLInputElement>('input[type="range"]')!;
    expect(range.value).toBe('1');
    expect(range.getAttribute('aria-valuetext')).toBe('Normal');
    await act(async () => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(range, '4');
      range.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(textSize()).toBe(1.4);
    expect(shown.host.textContent).toContain('Máximo');
  });

  it('the language control marks the stored choice and switches the page language', async () => {
    shown = await show('/ajustes', <LanguageSetting />);
    const buttons = () => [...shown!.host.querySelectorAll('button')];
    expect(buttons().map((b) => [b.textContent, b.className, b.lang])).toEqual([
      ['Automático (navegador)', '', 'es'],
      ['Español', 'on', 'es'],
      ['English', '', 'en'],
    ]);
    await shown.press(buttons()[2]);
    expect(currentLanguage()).toBe('en');
    expect(buttons()[0].textContent).toBe('Automatic (browser)');
    expect(buttons()[2].className).toBe('on');
  });
});

describe('open sessions', () => {
  it.each([
    ['web', 'Web'],
    ['macos', 'macOS'],
    ['windows', 'Windows'],
    ['android', 'Android'],
    ['ios', 'iOS'],
    ['tv', 'tv'],
  ])('names the platform %s as %s', (platform, name) => {
    expect(platformName(platform)).toBe(name);
  });

  it('tags the current session and signs out another one, reloading the list', async () => {
    let listed = [
      { id: 's1', deviceName: 'Chrome en Linux', platform: 'web', lastSeenAt: '2026-05-01T10:00:00Z' },
      { id: 's2', deviceName: 'Portátil', platform: 'windows', lastSeenAt: '2026-04-01T10:00:00Z' },
    ];
    vi.spyOn(clientStore, 'sessions').mockImplementation(async () => ({ sessions: listed, current: 's1' }));
    const revoke = vi.spyOn(clientStore, 'revokeSession').mockImplementation(async () => {
      listed = listed.filter((s) => s.id !== 's2');
      return { ok: true };
    });
    shown = await show('/ajustes', <SessionsList />);
    await settle();
    expect(shown.$('[data-session="s1"]')!.textContent).toContain('Este dispositivo');
    expect(shown.$('[data-session="s1"] button')).toBeNull();
    expect(shown.$('[data-session="s2"]')!.textContent).toContain('Windows');
    await shown.press(shown.$('[data-session="s2"] button'));
    await settle();
    expect(revoke).toHaveBeenCalledWith('s2');
    expect(shown.$('[data-session="s2"]')).toBeNull();
  });
});
