import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, SleepHours } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { settle, show, type Shown } from '../../frame/testing/render';
import { SleepHoursDialog } from './SleepHoursDialog';
import { deviceTimeZone, sleepSummaryText } from './sleepHours';

vi.mock('../../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));

const withSleep = (sleep: SleepHours | null): Bootstrap => ({
  me: { id: 'me', name: 'Ana', sleep },
  people: [],
  organizations: [],
  workspaces: [],
  conversations: [],
  waInbox: [],
});

let shown: Shown | null = null;
beforeEach(() => setLanguage('en'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.mocked(showToast).mockClear();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('sleep hours', () => {
  it('sums up the window, or says it is off, or nothing without a record', () => {
    expect(sleepSummaryText({ on: true, start: '22:00', end: '07:00', tz: 'UTC' })).toBe('From 10:00 PM to 7:00 AM');
    expect(sleepSummaryText({ on: false, start: '22:00', end: '07:00', tz: 'UTC' })).toBe('Rest hours are off');
    expect(sleepSummaryText(null)).toBeNull();
  });

  it('starts from 22:00 to 07:00 and saves with the device zone when the stored one differs', async () => {
    clientStore.set({ data: withSleep(null) });
    const setSleep = vi.spyOn(clientStore, 'setSleep').mockResolvedValue({ on: true, start: '22:00', end: '07:00', tz: deviceTimeZone() });
    const close = vi.fn();
    shown = await show('/ajustes', <SleepHoursDialog onClose={close} />);
    const times = [...document.querySelectorAll<HTMLInputElement>('.modal input[type="time"]')].map((i) => i.value);
    expect(times).toEqual(['22:00', '07:00']);
    await shown.press(document.querySelector('.modal .btn.primary'));
    await settle();
    expect(setSleep).toHaveBeenCalledWith({ on: true, start: '22:00', end: '07:00', tz: deviceTimeZone(), tzAuto: true });
    expect(showToast).toHaveBeenCalledWith('Rest hours saved: from 10:00 PM to 7:00 AM');
    expect(close).toHaveBeenCalled();
  });

  it('keeps the dialog open and says why when the save fails', async () => {
    clientStore.set({ data: withSleep({ on: false, start: '23:00', end: '06:00', tz: deviceTimeZone() }) });
    vi.spyOn(clientStore, 'setSleep').mockRejectedValue(new Error('boom'));
    const close = vi.fn();
    shown = await show('/ajustes', <SleepHoursDialog onClose={close} />);
    expect(document.querySelectorAll('.modal input[type="time"]')).toHaveLength(0);
    await shown.press(document.querySelector('.modal .btn.primary'));
    await settle();
    expect(showToast).toHaveBeenCalledTimes(1);
    expect(close).not.toHaveBeenCalled();
    expect((document.querySelector('.modal .btn.primary') as HTMLButtonElement).disabled).toBe(false);
  });
});
