import { beforeEach, describe, expect, it } from 'vitest';
import { currentOverlay, OverlayHost } from '../overlays';
import { show } from '../testing/render';
import { loadPaneGrid, paneGridState } from './paneGridStore';
import { PinToGridButton } from './PinToGridButton';

const mail = { kind: 'mail', provider: 'google', id: 'm1', subject: 'Factura', from: 'Ana' } as const;

beforeEach(() => {
  localStorage.clear();
  loadPaneGrid();
});

describe('the pin button', () => {
  it('pins an open, unpinned mail in place without the picker, and unpins it again', async () => {
    localStorage.setItem('tolmur:split', JSON.stringify(['c1', 'mail:google:m1']));
    loadPaneGrid();
    let rowClicks = 0;
    const shown = await show(
      '/',
      <div onClick={() => (rowClicks += 1)}>
        <PinToGridButton payload={mail} name="Factura" />
        <OverlayHost />
      </div>,
    );
    const button = shown.$<HTMLButtonElement>('.pin-btn')!;
    expect(button.getAttribute('aria-pressed')).toBe('false');
    expect(button.title).toBe('Pin to the grid');
    await shown.press(button);
    expect(currentOverlay()).toBeNull();
    expect(paneGridState().pinned.has('mail:google:m1')).toBe(true);
    expect(paneGridState().open).toEqual(['c1', 'mail:google:m1']);
    expect(button.className).toBe('pin-btn is-on');
    expect(button.textContent).toBe('📌Pinned');
    await shown.press(button);
    expect(paneGridState().pinned.has('mail:google:m1')).toBe(false);
    expect(rowClicks).toBe(0);
    shown.unmount();
  });

  it('offers the slot picker for an item that is not open', async () => {
    const shown = await show(
      '/',
      <>
        <PinToGridButton payload={{ kind: 'section', section: 'inbox' }} name="Mail" className="is-lg" />
        <OverlayHost />
      </>,
    );
    expect(shown.$('.pin-btn')!.className).toBe('pin-btn is-lg');
    await shown.press(shown.$('.pin-btn'));
    expect(document.querySelector('.modal h3')?.textContent).toBe('Pin “Mail”');
    expect(paneGridState().open).toEqual([]);
    shown.unmount();
  });
});
