import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { currentOverlay, showToast, type MenuItem } from '../../frame/overlays';
import { dndMenuItem, dndStatusText } from './dnd';
import { tomorrowAtEight, untilForever, untilText } from './untilTimes';

vi.mock('../../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));

const NOW = new Date(2026, 4, 1, 10, 0, 0);
const data = (): Bootstrap => ({
  me: { id: 'me', name: 'Ana', sleep: { on: true, start: '22:00', end: '07:00', tz: 'America/Bogota' } },
  people: [],
  organizations: [],
  workspaces: [],
  conversations: [],
  waInbox: [],
});
const labels = (items: MenuItem[]) => items.map((i) => (i.divider ? '—' : i.label));
const pick = (item: MenuItem, label: string) => item.items!.find((i) => i.label === label)!;

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: data() });
});
afterEach(() => {
  vi.mocked(showToast).mockClear();
  vi.useRealTimers();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('dndMenuItem', () => {
  it('offers the presets and the sleep hours while do-not-disturb is off', () => {
    const item = dndMenuItem(null, NOW);
    expect(item).toMatchObject({ label: 'No molestar', icon: '🌙', hint: undefined });
    expect(labels(item.items!)).toEqual(['Durante 1 hora', 'Durante 8 horas', 'Hasta mañana', 'Hasta que lo desactive', '—', 'Todas las noches']);
    expect(pick(item, 'Todas las noches').hint).toMatch(/^De .+ a .+$/);
  });

  it.each([
    ['ending today', new Date(2026, 4, 1, 15, 30).toISOString(), /3:30/],
    ['for ever', untilForever, /^activo$/],
  ])('puts "Desactivar" first while active (%s) and hints the end', (_name, until, hint) => {
    const item = dndMenuItem(until, NOW);
    expect(labels(item.items!).slice(0, 3)).toEqual(['Desactivar', '—', 'Durante 1 hora']);
    expect(item.hint).toMatch(hint);
  });

  it('each preset sends its end and confirms with a toast', async () => {
    vi.useFakeTimers({ now: NOW, toFake: ['Date'] });
    const setDnd = vi.spyOn(clientStore, 'setDnd').mockResolvedValue({ dndUntil: 'x', local: false });
    const item = dndMenuItem(null);
    pick(item, 'Durante 8 horas').onSelect!();
    pick(item, 'Hasta mañana').onSelect!();
    pick(item, 'Hasta que lo desactive').onSelect!();
    expect(setDnd.mock.calls.map((c) => c[0])).toEqual([
      new Date(NOW.getTime() + 28_800_000).toISOString(),
      new Date(2026, 4, 2, 8, 0, 0).toISOString(),
      untilForever,
    ]);
    await vi.waitFor(() => expect(showToast).toHaveBeenCalledTimes(3));
    expect(vi.mocked(showToast).mock.calls.map((c) => c[0])).toEqual(Array(3).fill('No molestar activado'));
  });

  it('"Desactivar" ends it; a service without do-not-disturb says it stayed on this device', async () => {
    const setDnd = vi.spyOn(clientStore, 'setDnd').mockResolvedValueOnce({ dndUntil: null, local: false }).mockResolvedValueOnce({ dndUntil: 'x', local: true });
    pick(dndMenuItem(untilForever, NOW), 'Desactivar').onSelect!();
    await vi.waitFor(() => expect(showToast).toHaveBeenLastCalledWith('No molestar desactivado'));
    pick(dndMenuItem(null, NOW), 'Durante 1 hora').onSelect!();
    await vi.waitFor(() => expect(showToast).toHaveBeenLastCalledWith('Guardado solo en este navegador'));
    expect(setDnd.mock.calls[0][0]).toBeNull();
  });

  it('"Todas las noches" opens the sleep-hours dialog', async () => {
    pick(dndMenuItem(null, NOW), 'Todas las noches').onSelect!();
    await vi.dynamicImportSettled();
    expect(currentOverlay()).not.toBeNull();
  });
});

describe('until texts', () => {
  it('tomorrow at eight crosses month ends', () => {
    expect(tomorrowAtEight(new Date(2026, 0, 31, 23, 59))).toEqual(new Date(2026, 1, 1, 8, 0, 0, 0));
  });

  it('names the time today, the day otherwise, and nothing for ever', () => {
    expect(untilText(new Date(2026, 4, 1, 15, 30).toISOString(), 'en-US', NOW)).toBe('3:30\u00a0PM');
    const later = untilText(new Date(2026, 4, 3, 9, 5).toISOString(), 'en-US', NOW)!;
    expect(later).toMatch(/Sun/);
    expect(later).toMatch(/9:05/);
    expect(later).not.toMatch(/\s(?<!\u00a0)/);
    expect(untilText(untilForever, 'en-US', NOW)).toBeNull();
  });

  it('the status line says until when, or on for ever, or nothing when off', () => {
    expect(dndStatusText(null, NOW)).toBeNull();
    expect(dndStatusText(untilForever, NOW)).toBe('No molestar activado');
    expect(dndStatusText(new Date(2026, 4, 1, 15, 30).toISOString(), NOW)).toMatch(/^No molestar hasta las 3:30/);
  });
});
