import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, SleepHours } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { playMessageSound } from '../../frame/notices/audio';
import { showToast, type MenuItem } from '../../frame/overlays';
import { settle, show, type Shown } from '../../frame/testing/render';
import { muteStatusText } from './muteStatus';
import { chatSoundMenuItem, muteButtonItems, muteMenuItem } from './quietMenuItems';
import { isInSleepWindow, minutesInZone, sleepEndsAt } from './sleepHours';
import { untilForever, useRerenderAt } from './untilTimes';

vi.mock('../../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));
vi.mock('../../frame/notices/audio', async (original) => ({ ...(await original<object>()), playMessageSound: vi.fn(() => true) }));

const bogota = (start: string, end: string): SleepHours => ({ on: true, start, end, tz: 'America/Bogota' });
// Bogota keeps UTC-5 all year.
const atBogota = (hhmm: string) => new Date(`2026-12-16T${hhmm}:00-05:00`);

beforeEach(() => setLanguage('es'));
afterEach(() => {
  vi.mocked(showToast).mockClear();
  vi.mocked(playMessageSound).mockClear();
  vi.useRealTimers();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('the sleep window', () => {
  it.each([
    ['22:00', '07:00', '23:30', true],
    ['22:00', '07:00', '06:59', true],
    ['22:00', '07:00', '07:00', false],
    ['22:00', '07:00', '21:59', false],
    ['13:00', '15:00', '14:00', true],
    ['13:00', '15:00', '15:00', false],
    ['09:00', '09:00', '09:00', false],
    ['09:00', '09:00', '20:00', false],
  ])('%s-%s in Bogota at %s there: %s', (start, end, now, expected) => {
    expect(isInSleepWindow(bogota(start, end), atBogota(now))).toBe(expected);
  });

  it('reads a zone the browser does not know as the device clock, and a window switched off as none', () => {
    const now = new Date(2026, 11, 16, 23, 30);
    expect(minutesInZone('Mars/Olympus', now)).toBe(23 * 60 + 30);
    expect(isInSleepWindow({ ...bogota('22:00', '07:00'), tz: 'Mars/Olympus' }, now)).toBe(true);
    expect(isInSleepWindow({ ...bogota('22:00', '07:00'), on: false }, atBogota('23:30'))).toBe(false);
  });

  it('ends at the window end on the minute, a whole day ahead when it ends now', () => {
    expect(sleepEndsAt(bogota('22:00', '07:00'), new Date('2026-12-16T23:30:40-05:00')).toISOString()).toBe('2026-12-17T12:00:00.000Z');
    expect(sleepEndsAt(bogota('22:00', '07:00'), atBogota('07:00')).toISOString()).toBe('2026-12-17T12:00:00.000Z');
  });
});

describe('useRerenderAt', () => {
  function Probe({ until, renders }: { until: string | null; renders: { n: number } }) {
    useRerenderAt(until);
    renders.n += 1;
    return null;
  }
  let shown: Shown | null = null;
  afterEach(() => {
    shown?.unmount();
    shown = null;
  });

  it('re-renders a quarter second after the end, and sets no timer past the longest delay', async () => {
    vi.useFakeTimers({ now: new Date(2026, 11, 16, 13, 0, 0) });
    const soon = { n: 0 };
    shown = await show('/', <Probe until={new Date(2026, 11, 16, 14, 0, 0).toISOString()} renders={soon} />);
    const first = soon.n;
    await act(() => vi.advanceTimersByTimeAsync(3_600_249));
    expect(soon.n).toBe(first);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(soon.n).toBe(first + 1);
    shown.unmount();
    const far = new Date(Date.now() + 2_147_483_647 + 1000).toISOString();
    shown = await show('/', <Probe until={far} renders={{ n: 0 }} />);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('mute', () => {
  const NOW = new Date(2026, 11, 16, 10, 0, 0); // a Wednesday
  const conv = (mutedUntil: string | null): Conversation => ({ id: 'c1', kind: 'group', mutedUntil });

  it.each([
    ['for a week, with the weekday', new Date(2026, 11, 23, 10, 0).toISOString(), /^Silenciado hasta el mié\.?\s23/],
    ['until later today', new Date(2026, 11, 16, 18, 0).toISOString(), /^Silenciado hasta las 6:00/],
    ['for ever', untilForever, /^Silenciado$/],
  ])('says %s', (_, until, expected) => {
    expect(muteStatusText(conv(until), NOW)).toMatch(expected);
  });

  it('offers the presets while unmuted and only unmuting while muted', () => {
    const labels = (items: MenuItem[]) => items.map((i) => i.label);
    expect(labels(muteMenuItem(conv(null)).items!)).toEqual(['Durante 1 hora', 'Durante 8 horas', 'Durante 1 semana', 'Hasta que lo reactive']);
    expect(labels(muteButtonItems(conv(null)))).toEqual(['¿Por cuánto tiempo?', 'Durante 1 hora', 'Durante 8 horas', 'Durante 1 semana', 'Hasta que lo reactive']);
    expect(labels(muteButtonItems(conv(untilForever)))).toEqual(['Reactivar avisos']);
  });

  it('mutes for a week from now', async () => {
    vi.useFakeTimers({ now: NOW });
    const set = vi.spyOn(clientStore, 'setConversationPrefs').mockResolvedValue({});
    muteMenuItem(conv(null)).items![2].onSelect!();
    await settle();
    expect(set).toHaveBeenCalledWith('c1', { mutedUntil: new Date(NOW.getTime() + 604_800_000).toISOString() });
    expect(showToast).toHaveBeenCalledWith('Chat silenciado');
  });
});

describe('chat sound', () => {
  const data = (): Bootstrap => ({ me: { id: 'me', name: 'Ana' }, people: [], organizations: [], workspaces: [], conversations: [], waInbox: [] });

  it('names the account sound as the default and plays the preview every time a sound is chosen', async () => {
    clientStore.set({ data: data() });
    const set = vi.spyOn(clientStore, 'setConversationPrefs').mockResolvedValue({});
    const item = chatSoundMenuItem({ id: 'c1', kind: 'group', sound: null });
    expect(item.hint).toBe('Predeterminado (Pop)');
    expect(item.items![0].label).toBe('✓ Predeterminado');
    const gota = item.items!.find((i) => i.label === 'Gota')!;
    gota.onSelect!();
    gota.onSelect!();
    item.items!.find((i) => i.label === 'Sin sonido')!.onSelect!();
    await settle();
    expect(vi.mocked(playMessageSound).mock.calls).toEqual([
      ['gota', false, true],
      ['gota', false, true],
    ]);
    expect(set.mock.calls).toEqual([
      ['c1', { sound: 'gota' }],
      ['c1', { sound: 'gota' }],
      ['c1', { sound: 'none' }],
    ]);
  });
});
