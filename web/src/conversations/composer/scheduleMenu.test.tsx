import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { reminderStart } from '../schedule/reminders';
import { cardText } from '../schedule/ScheduledList';
import { momentOf, PickSendTimeDialog } from './PickSendTimeDialog';

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('en');
  vi.useFakeTimers({ now: new Date(2026, 2, 10, 10, 0, 0) });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
});

describe('picking a send time', () => {
  it.each([
    ['30 seconds ahead', '10:00', 30, true],
    ['two minutes ahead', '10:02', 0, false],
  ])('%s is %s refused', async (_name, time, seconds, refused) => {
    vi.setSystemTime(new Date(2026, 2, 10, 9, 59, 60 - seconds));
    const onPick = vi.fn();
    shown = await show('/', <PickSendTimeDialog onClose={() => {}} onPick={onPick} />);
    await shown.type('input[type=date]', '2026-03-10');
    await shown.type('input[type=time]', time);
    const confirm = shown.$<HTMLButtonElement>('.modal-actions button')!;
    expect(shown.$('.error')?.textContent ?? null).toBe(refused ? 'Pick a time in the future.' : null);
    expect(confirm.disabled).toBe(refused);
    if (!refused) {
      await shown.press(confirm);
      expect(onPick).toHaveBeenCalledWith(new Date(2026, 2, 10, 10, 2));
    }
  });

  it('starts tomorrow at 08:00, and a day without a time is 08:00', async () => {
    shown = await show('/', <PickSendTimeDialog onClose={() => {}} onPick={() => {}} />);
    expect(shown.$<HTMLInputElement>('input[type=date]')!.value).toBe('2026-03-11');
    expect(shown.$<HTMLInputElement>('input[type=time]')!.value).toBe('08:00');
    expect(momentOf('2026-03-12', '')).toEqual(new Date(2026, 2, 12, 8, 0));
    expect(momentOf('12/03/2026', '08:00')).toBeNull();
  });
});

describe('reminder and card defaults', () => {
  it('a reminder for a day starts at 09:00, else an hour from now', () => {
    expect(reminderStart('2026-04-02')).toBe('2026-04-02T09:00');
    expect(reminderStart(undefined)).toBe('2026-03-10T11:00');
    expect(reminderStart('mañana')).toBe('2026-03-10T11:00');
  });

  it('a card shows 400 characters with whitespace collapsed, never half a surrogate pair', () => {
    expect(cardText('  uno\n\n dos  ')).toBe('uno dos');
    expect(cardText('a'.repeat(401))).toBe(`${'a'.repeat(399)}…`);
    expect(cardText(`${'a'.repeat(398)}😀😀`)).toBe(`${'a'.repeat(398)}…`);
  });
});
