import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../i18n';
import { closeContextMenu, currentContextMenu } from '../overlays';
import { show } from '../testing/render';
import { LayoutShapeMenu, shapeMenuItems, sizeTitle } from './LayoutShapeMenu';

beforeEach(() => setLanguage('en'));
afterEach(() => {
  closeContextMenu();
  setLanguage(null);
});

describe('the pane size picker', () => {
  it('ticks "1 column · 2 rows (full height)" for a tall pane and titles it with the plural "1 columns"', async () => {
    const set = vi.fn();
    const shown = await show('/', <LayoutShapeMenu size={{ rows: 2, columns: 1, set }} />);
    const button = shown.$('.pane-size-control')!;
    expect(button.getAttribute('title')).toBe('Panel size: 1 columns × 2 rows');
    expect(button.getAttribute('aria-label')).toBe('Panel size');
    expect(button.getAttribute('aria-haspopup')).toBe('menu');
    await shown.press(button);
    const items = currentContextMenu()!.items;
    expect(items.map((item) => `${item.icon} ${item.label}`)).toEqual(['□ 1 column · 1 row', '✓ 1 column · 2 rows (full height)', '▭ 2 columns · 1 row (double width)', '▣ 2 columns · 2 rows (big)']);
    act(() => items[3]!.onSelect!());
    expect(set).toHaveBeenCalledWith(2, 2);
    shown.unmount();
  });

  it('adds the three full-height places when the pane can be placed, each running its side', () => {
    const place = vi.fn();
    const items = shapeMenuItems({ rows: 1, columns: 2, set: () => {}, place });
    expect(items.map((item) => `${item.icon} ${item.label}`).slice(2)).toEqual([
      '✓ 2 columns · 1 row (double width)',
      '▣ 2 columns · 2 rows (big)',
      '⇤ Full height on the left',
      '↔ Full height in the center',
      '⇥ Full height on the right',
    ]);
    items[5]!.onSelect!();
    expect(place).toHaveBeenCalledWith('center');
  });

  it('speaks Spanish with the plural words too', () => {
    setLanguage('es');
    expect(sizeTitle({ rows: 1, columns: 1 })).toBe('Tamaño del panel: 1 columnas × 1 filas');
    expect(shapeMenuItems({ rows: 1, columns: 1, set: () => {} })[0]).toMatchObject({ icon: '✓', label: '1 columna · 1 fila' });
  });

  it('shows nothing without a size', async () => {
    const shown = await show('/', <LayoutShapeMenu size={undefined} />);
    expect(shown.host.innerHTML).toBe('');
    shown.unmount();
  });
});
