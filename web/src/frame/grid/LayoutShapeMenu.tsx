// The pane size picker of a pane head: four shapes, and full-height placements while panes share the grid.
import { translate } from '../i18n';
import { openContextMenu, type MenuItem } from '../overlays';
import type { PaneFrame } from './paneFrame';
import './gestures.css';

type PaneSize = NonNullable<PaneFrame['size']>;

const shapes: readonly { rows: 1 | 2; columns: 1 | 2; key: string; icon: string }[] = [
  { rows: 1, columns: 1, key: 'grid.shape.1x1', icon: '□' },
  { rows: 2, columns: 1, key: 'grid.shape.1x2', icon: '▯' },
  { rows: 1, columns: 2, key: 'grid.shape.2x1', icon: '▭' },
  { rows: 2, columns: 2, key: 'grid.shape.2x2', icon: '▣' },
];

const places: readonly { where: 'left' | 'center' | 'right'; key: string; icon: string }[] = [
  { where: 'left', key: 'grid.place.left', icon: '⇤' },
  { where: 'center', key: 'grid.place.center', icon: '↔' },
  { where: 'right', key: 'grid.place.right', icon: '⇥' },
];

const sizeLabel = () => translate('grid.panelSize');

/** "Panel size: 1 columns × 2 rows": the counts always take the plural words. */
export function sizeTitle(size: Pick<PaneSize, 'rows' | 'columns'>): string {
  return `${sizeLabel()}: ${size.columns} ${translate('grid.columns')} × ${size.rows} ${translate('grid.rows')}`;
}

/** The menu's items, the current shape ticked. */
export function shapeMenuItems(size: PaneSize): MenuItem[] {
  const items: MenuItem[] = shapes.map((shape) => ({
    label: translate(shape.key),
    icon: shape.rows === size.rows && shape.columns === size.columns ? '✓' : shape.icon,
    onSelect: () => size.set(shape.rows, shape.columns),
  }));
  const place = size.place;
  if (place) {
    for (const option of places) items.push({ label: translate(option.key), icon: option.icon, onSelect: () => place(option.where) });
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
      <span className="pane-size-word">{translate('grid.size')}</span>
    </button>
  );
}
