import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../i18n';
import { closeContextMenu, currentContextMenu, type MenuItem } from '../overlays';
import { loadPaneGrid } from './paneGridStore';
import { loadPaneTints, paneTintsNow, prunePaneTints, setAutoTints, setPaneTint } from './paneTints';
import { openTintMenu } from './tintMenu';

const button = () => {
  const el = document.createElement('button');
  el.getBoundingClientRect = () => ({ left: 500, right: 540, top: 100, bottom: 124, width: 40, height: 24, x: 500, y: 100, toJSON: () => ({}) });
  return el;
};

function menu(key: string): MenuItem[] {
  openTintMenu(button(), key);
  return currentContextMenu()?.items ?? [];
}

/** Each entry as its label with "✓" when marked, "—" for the divider. */
const shape = (items: MenuItem[]) => items.map((item) => (item.divider ? '—' : `${item.icon} ${item.label}${item.hint ? ` ${item.hint}` : ''}`));
const pick = (items: MenuItem[], label: string) => items.find((item) => item.label === label)?.onSelect?.();

beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  loadPaneGrid();
  loadPaneTints();
  closeContextMenu();
  prunePaneTints(['a', 'b']);
});

describe('the tint menu', () => {
  it('opens under the button, 200 px left of its right edge, marking the automatic colour', () => {
    const items = menu('b');
    expect(currentContextMenu()).toMatchObject({ x: 340, y: 128 });
    expect(shape(items)).toEqual([
      '🟢 Salvia',
      '🔵 Cielo ✓',
      '🟣 Lavanda',
      '🟠 Durazno',
      '🟡 Arena',
      '🌸 Rosa',
      '⚪ Crema (sin color)',
      '—',
      '✦ Cada cuadrito con su color ✓',
    ]);
  });

  it('a chosen colour is stored, marked and offers the way back to the automatic one', () => {
    pick(menu('a'), 'Rosa');
    expect(paneTintsNow().a).toBe('rose');
    const items = menu('a');
    expect(shape(items).filter((line) => line.endsWith('✓'))).toEqual(['🌸 Rosa ✓', '✦ Cada cuadrito con su color ✓']);
    expect(shape(items).at(-1)).toBe('↺ Volver al color automático');
    pick(items, 'Volver al color automático');
    expect(paneTintsNow().a).toBe('sage');
    expect(shape(menu('a'))).not.toContain('↺ Volver al color automático');
  });

  it('"Crema (sin color)" takes the colour away even with automatic colours on', () => {
    pick(menu('a'), 'Crema (sin color)');
    expect(paneTintsNow().a).toBeUndefined();
    const marked = shape(menu('a')).filter((line) => line.endsWith('✓'));
    expect(marked).toEqual(['⚪ Crema (sin color) ✓', '✦ Cada cuadrito con su color ✓']);
  });

  it('switches automatic colours off and on; while off, a pane without a choice shows cream', () => {
    pick(menu('a'), 'Cada cuadrito con su color');
    expect(paneTintsNow()).toEqual({});
    expect(shape(menu('b')).filter((line) => line.endsWith('✓'))).toEqual(['⚪ Crema (sin color) ✓']);
    pick(menu('b'), 'Cada cuadrito con su color');
    expect(paneTintsNow()).toEqual({ a: 'sage', b: 'sky' });
  });

  it('a choice shows with automatic colours off', () => {
    setAutoTints(false);
    setPaneTint('b', 'sand');
    expect(shape(menu('b')).filter((line) => line.endsWith('✓'))).toEqual(['🟡 Arena ✓']);
  });
});
