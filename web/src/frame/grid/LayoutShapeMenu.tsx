// The pane size picker of a pane head: four shapes, and full-height placements while panes share the grid.
import { byLanguage } from '../i18n';
import { openContextMenu, type MenuItem } from '../overlays';
import type { PaneFrame } from './paneFrame';
import './gestures.css';

type PaneSize = NonNullable<PaneFrame['size']>;

const shapes: readonly { rows: 1 | 2; columns: 1 | 2; es: string; en: string; icon: string }[] = [
  { rows: 1, columns: 1, es: '1 columna · 1 fila', en: '1 column · 1 row', icon: '□' },
  { rows: 2, columns: 1, es: '1 columna · 2 filas (alto completo)', en: '1 column · 2 rows (full height)', icon: '▯' },
  { rows: 1, columns: 2, es: '2 columnas · 1 fila (doble ancho)', en: '2 columns · 1 row (double width)', icon: '▭' },
  { rows: 2, columns: 2, es: '2 columnas · 2 filas (grande)', en: '2 columns · 2 rows (big)', icon: '▣' },
];

const places: readonly { where: 'left' | 'center' | 'right'; es: string; en: string; icon: string }[] = [
  { where: 'left', es: 'Alto completo a la izquierda', en: 'Full height on the left', icon: '⇤' },
  { where: 'center', es: 'Alto completo al centro', en: 'Full height in the center', icon: '↔' },
  { where: 'right', es: 'Alto completo a la derecha', en: 'Full height on the right', icon: '⇥' },
];

const sizeLabel = () => byLanguage('Tamaño del panel', 'Panel size');

/** "Panel size: 1 columns × 2 rows": the counts always take the plural words. */
export function sizeTitle(size: Pick<PaneSize, 'rows' | 'columns'>): string {
  return `${sizeLabel()}: ${size.columns} ${byLanguage('columnas', 'columns')} × ${size.rows} ${byLanguage('filas', 'rows')}`;
}

/** The menu's items, the current shape ticked. */
export function shapeMenuItems(size: PaneSize): MenuItem[] {
  const items: MenuItem[] = shapes.map((shape) => ({
    label: byLanguage(shape.es, shape.en),
    icon: shape.rows === size.rows && shape.columns === size.columns ? '✓' : shape.icon,
    onSelect: () => size.set(shape.rows, shape.columns),
  }));
  const place = size.place;
  if (place) {
    for (const option of places) items.push({ label: byLanguage(option.es, option.en), icon: option.icon, onSelect: () => place(option.where) });
  }
  return items;
}

export function LayoutShapeMenu({ size }: { size: PaneFrame['size'] }) {
  if (!size) return null;
  const label = sizeLabel();
  return (
    <button
      type="button"
      className="icon-btn pane-size-control"
      aria-label={label}
      aria-haspopup="menu"
      title={sizeTitle(size)}
      onClick={(event) => {
        const rect = event.currentTarget.getBoundingClientRect();
        openContextMenu(rect.left, rect.bottom + 4, shapeMenuItems(size));
      }}
    >
      <span aria-hidden="true">▦</span>
      <span className="pane-size-word">{byLanguage('Tamaño', 'Size')}</span>
    </button>
  );
}
