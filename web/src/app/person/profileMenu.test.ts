import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { setSoundOn } from '../../frame/notices/audio';
import { isSoundOn } from '../../frame/notices/soundSetting';
import { closeOverlay, currentOverlay, type MenuItem } from '../../frame/overlays';
import { setAccentColor, setThemePreference, themePreference } from '../../frame/theme';
import { durationLabel, profileMenuItems } from './profileMenu';

const data = (mail: boolean): Bootstrap => ({
  me: { id: `me-${Math.random()}`, name: 'Ana', primaryOrgId: 'o1' },
  people: [],
  organizations: [],
  workspaces: [],
  conversations: [],
  waInbox: [],
  features: { mail },
});

const find = (items: MenuItem[], label: string) => items.find((i) => i.label === label)!;
const flush = async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
};

beforeEach(() => {
  localStorage.clear();
  setLanguage('es');
  setThemePreference('light');
  setAccentColor(null);
  clientStore.set({ data: data(false) });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('profile menu', () => {
  it('lists its entries in order, mail only when enabled', () => {
    expect(profileMenuItems().map((i) => i.label ?? '—')).toEqual([
      'Editar perfil', 'Cambiar foto', '—', 'No molestar', 'Disponibilidad', 'Sonido de mensajes', '—',
      'Firmas', 'Archivos', 'WhatsApp', 'Idioma', 'Apariencia', 'Ajustes', '—', 'Cerrar sesión',
    ]);
    clientStore.set({ data: data(true) });
    expect(profileMenuItems().map((i) => i.label)).toContain('Correo');
  });

  it('opens the profile dialog from both the edit and the photo entries', async () => {
    for (const label of ['Editar perfil', 'Cambiar foto']) {
      closeOverlay();
      find(profileMenuItems(), label).onSelect!();
      await vi.dynamicImportSettled();
      expect(currentOverlay()).not.toBeNull();
    }
    closeOverlay();
  });

  it.each([
    [30, '30 min'],
    [60, '1 h'],
    [120, '2 h'],
    [480, '8 h'],
  ])('labels %i minutes as %s', (minutes, label) => {
    expect(durationLabel(minutes)).toBe(label);
  });

  it('"Ocupado" for 30 minutes sends its end 30 minutes ahead, then reloads the bootstrap', async () => {
    vi.useFakeTimers({ now: Date.parse('2026-05-01T10:00:00Z'), toFake: ['Date'] });
    const request = vi.spyOn(clientStore, 'request').mockResolvedValue({ availability: {} });
    const reload = vi.spyOn(clientStore, 'loadBootstrap').mockResolvedValue(data(false));
    const busy = find(find(profileMenuItems(), 'Disponibilidad').items!, '🔴 Ocupado');
    find(busy.items!, '30 min').onSelect!();
    await flush();
    expect(request).toHaveBeenCalledWith('/me/availability', { method: 'PUT', json: { mode: 'busy', until: '2026-05-01T10:30:00.000Z' } });
    expect(reload).toHaveBeenCalled();

    find(find(profileMenuItems(), 'Disponibilidad').items!, 'Quitar estado').onSelect!();
    await flush();
    expect(request).toHaveBeenLastCalledWith('/me/availability', { method: 'PUT', json: { mode: null, until: null } });
  });

  it('"Oscuro" saves the account appearance and the theme changes only with the saved record', async () => {
    setAccentColor('#123456');
    let answer!: (value: unknown) => void;
    const request = vi.spyOn(clientStore, 'request').mockImplementation((_path, options = {}) =>
      options.method === 'PUT' ? new Promise((resolve) => (answer = () => resolve(options.json))) : Promise.resolve({ sections: [], conversations: {}, appearance: { mode: 'light', accent: '#123456' } }),
    );
    const theme = find(profileMenuItems(), 'Apariencia');
    expect(theme.hint).toBe('Claro');
    expect(find(theme.items!, 'Claro').icon).toBe('✓');
    find(theme.items!, 'Oscuro').onSelect!();
    await flush();
    expect(request).toHaveBeenLastCalledWith('/me/personal-preferences', {
      method: 'PUT',
      json: { sections: [], conversations: {}, appearance: { mode: 'dark', accent: '#123456' } },
    });
    expect(themePreference()).toBe('light');
    answer(undefined);
    await flush();
    expect(themePreference()).toBe('dark');
  });

  it('switches message sounds and marks the stored language', () => {
    setSoundOn(true);
    const sound = find(profileMenuItems(), 'Sonido de mensajes');
    expect([sound.icon, sound.hint]).toEqual(['🔊', '✓']);
    sound.onSelect!();
    expect(isSoundOn()).toBe(false);
    expect(find(profileMenuItems(), 'Sonido de mensajes').hint).toBe('—');

    const language = find(profileMenuItems(), 'Idioma');
    expect(language.hint).toBe('ES');
    find(language.items!, 'English').onSelect!();
    const english = find(profileMenuItems(), 'Language');
    expect(english.hint).toBe('EN');
    expect(english.items!.map((i) => i.icon)).toEqual([undefined, undefined, '✓']);
  });
});
