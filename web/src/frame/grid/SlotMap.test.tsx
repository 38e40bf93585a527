import { act } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { currentOverlay, OverlayHost, ToastHost } from '../overlays';
import { show } from '../testing/render';
import { openSlotPicker } from './openSlotPicker';
import { loadPaneGrid, paneGridState } from './paneGridStore';
import { SlotMap } from './SlotMap';

function lay(open: string[], pinned: string[] = []): void {
  localStorage.setItem('tolmur:split', JSON.stringify(open));
  localStorage.setItem('tolmur:split-pinned', JSON.stringify(pinned));
  loadPaneGrid();
}

beforeEach(() => {
  localStorage.clear();
  loadPaneGrid();
});

describe('the slot map', () => {
  it.each([
    [3, 4, ''],
    [5, 6, 'repeat(3, minmax(0, 1fr)) minmax(0, .62fr)'],
    [8, 8, 'repeat(4, minmax(0, 1fr)) minmax(0, .62fr)'],
  ])('with %i main panes open shows %i main slots', async (openCount, slots, columns) => {
    lay(Array.from({ length: openCount }, (_, i) => `mail:google:m${i}`));
    const shown = await show('/', <SlotMap onPick={() => undefined} />);
    const numbers = [...shown.host.querySelectorAll('.slot-num')].map((n) => n.textContent);
    expect(numbers).toEqual(Array.from({ length: slots }, (_, i) => String(i + 1)));
    expect(shown.$<HTMLElement>('.slot-map')!.style.gridTemplateColumns).toBe(columns);
    expect(shown.host.querySelectorAll('.slot.is-full:not(.slot-tall)')).toHaveLength(openCount);
    shown.unmount();
  });

  it('disables a pinned slot but never the tasks slot, and marks what each slot holds', async () => {
    lay(['agenda:', 'calls:', 'tasks:'], ['calls:', 'tasks:']);
    const shown = await show('/', <SlotMap onPick={() => undefined} />);
    const slot = (n: number) => shown.$<HTMLButtonElement>(`[data-slot="${n}"]`)!;
    expect(slot(0).disabled).toBe(false);
    expect(slot(1).disabled).toBe(true);
    expect(slot(1).className).toBe('slot is-full is-pinned');
    expect(slot(1).textContent).toContain('Calls');
    expect(slot(2).textContent).toBe('3＋ Free');
    expect(slot(99).disabled).toBe(false);
    expect(slot(99).className).toBe('slot slot-tall is-full is-pinned');
    expect(slot(99).title).toBe('Tasks · right column');
    expect(slot(99).textContent).toBe('☑ Tasks📌 Pinned');
    shown.unmount();
  });
});

describe('the slot picker', () => {
  it('refuses the tasks slot for a mail with its text, and pins it in a free slot', async () => {
    lay(['agenda:']);
    const shown = await show(
      '/',
      <>
        <OverlayHost />
        <ToastHost />
      </>,
    );
    const mail = { kind: 'mail', provider: 'google', id: 'm1', subject: 'x'.repeat(50), from: 'Ana' } as const;
    await act(async () => openSlotPicker(mail, mail.subject));
    expect(document.querySelector('.modal h3')?.textContent).toBe(`Pin “${'x'.repeat(39)}…”`);
    await shown.press(document.querySelector('[data-slot="99"]'));
    expect(currentOverlay()).toBeNull();
    expect(document.body.textContent).toContain('That column is only for Tasks.');
    expect(paneGridState().open).toEqual(['agenda:']);
    await act(async () => openSlotPicker(mail, mail.subject));
    await shown.press(document.querySelector('[data-slot="1"]'));
    expect(paneGridState().open).toEqual(['agenda:', 'mail:google:m1']);
    expect(paneGridState().pinned.has('mail:google:m1')).toBe(true);
    shown.unmount();
  });
});
