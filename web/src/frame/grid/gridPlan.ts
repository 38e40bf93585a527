// Which panes the workspace shows and how it lays them out, worked out anew on every render.
import type { CSSProperties } from 'react';
import { columnTracks, computeCustomCells, growFreeCells, type CellPosition } from './customCells';
import type { LayoutKind } from './paneGridStore';
import { displayOrder, isChatPaneKey, tasksPaneKey } from './paneKeys';

export interface PlanInput {
  id: string | null;
  side: boolean;
  wide: boolean;
  open: readonly string[];
  conversationIds: ReadonlySet<string> | null;
  collapsed: readonly string[];
  expanded: string | null;
  active: string | null;
  kind: LayoutKind;
  order: readonly string[];
  tallList: readonly string[];
  wideList: readonly string[];
  positions: Readonly<Record<string, CellPosition>>;
  columns: readonly number[];
  split: { col: number; row: number };
}

export interface GridPlan {
  known: string[];
  shown: string[];
  docked: string[];
  expanded: string | null;
  custom: boolean;
  tall: boolean;
  tasksColumn: boolean;
  paneOrder: string[];
  visible: Set<string>;
  active: string | null;
  tallSet: string[];
  wideSet: string[];
  readingOrder: string[];
  tucking: boolean;
  gridStyle: CSSProperties;
  cellStyles: Record<string, CSSProperties>;
}

const tallAreas: Record<string, string> = {
  'tall-center': '"a c b" "a d b"',
  'tall-left': '"c a b" "d a b"',
  'tall-right': '"a b c" "a b d"',
};

const mainOf = (keys: readonly string[]) => keys.filter((key) => key !== tasksPaneKey);

function readingOrderOf(plan: Pick<GridPlan, 'tall' | 'paneOrder' | 'tasksColumn'>, kind: LayoutKind): string[] {
  const o = plan.paneOrder;
  if (plan.tall && kind === 'tall-left') return [o[2], o[3], o[0], o[1], ...o.slice(4)].filter((k): k is string => k !== undefined);
  if (plan.tall && kind === 'tall-center') return [o[0], o[2], o[3], o[1], ...o.slice(4)].filter((k): k is string => k !== undefined);
  if (plan.tall) return o;
  const main = mainOf(o);
  if (kind === 'classic' && main.length >= 4) {
    const picked = [main[0]!, main[2]!, main[1]!, main[3]!, ...main.slice(4)];
    return plan.tasksColumn ? [...picked, tasksPaneKey] : [...picked, ...o.filter((k) => k === tasksPaneKey)];
  }
  return o;
}

export function planGrid(input: PlanInput): GridPlan {
  const { id, side, wide, open, conversationIds } = input;
  const known = open.filter((key) => !isChatPaneKey(key) || key === id || (conversationIds?.has(key) ?? false));
  const knownCount = known.length + (id !== null && !known.includes(id) ? 1 : 0);
  let candidates: string[];
  if (wide && (id !== null ? knownCount > 1 : known.length >= 1)) candidates = [...known];
  else if (id !== null) candidates = [id];
  else candidates = known.slice(0, 1);
  if (id !== null && !candidates.includes(id) && candidates.length > 0) candidates[0] = id;

  const tucking = wide && candidates.length > 1;
  let shown = candidates;
  let docked: string[] = [];
  if (tucking) {
    shown = candidates.filter((key) => !input.collapsed.includes(key));
    if (shown.length === 0) shown = candidates.slice(0, 1);
    docked = candidates.filter((key) => !shown.includes(key));
  }
  const expanded = input.expanded !== null && shown.includes(input.expanded) ? input.expanded : null;
  const shownMain = mainOf(shown);
  // A tall layout keeps its first four panes in view and the rest as saved panels, so only the classic
  // layout turns into custom panels by itself past four main panes.
  const custom = wide && !side && (input.kind === 'custom' || (input.kind === 'classic' && shownMain.length > 4));
  const tall = wide && !side && !custom && input.kind !== 'classic' && shown.length >= 4;
  const paneOrder = tall || custom ? displayOrder(input.order, shown) : [...shown];
  const visible = new Set(expanded !== null ? [expanded] : tall ? paneOrder.slice(0, 4) : shown);
  const active = id ?? (input.active !== null && shown.includes(input.active) ? input.active : (shown[0] ?? null));
  const tasksColumn = shown.includes(tasksPaneKey) && !side && !tall && !custom;
  let tallSet: string[];
  if (custom) tallSet = [...input.tallList];
  else if (tall) tallSet = paneOrder.slice(0, 2);
  else tallSet = [...(shown.includes(tasksPaneKey) ? [tasksPaneKey] : []), ...(shownMain.length <= 2 ? shownMain : [])];
  const wideSet = custom ? [...input.wideList] : [];
  const base = { tall, paneOrder, tasksColumn };
  const readingOrder = [...new Set(readingOrderOf(base, input.kind))];

  const { gridStyle, cellStyles } = layoutStyles({ ...input, shown, shownMain, expanded, custom, tall, tasksColumn, paneOrder, tallSet, wideSet, docked });
  return {
    known,
    shown,
    docked,
    expanded,
    custom,
    tall,
    tasksColumn,
    paneOrder,
    visible,
    active,
    tallSet,
    wideSet,
    readingOrder,
    tucking,
    gridStyle,
    cellStyles,
  };
}

interface StyleInput extends PlanInput {
  shown: string[];
  shownMain: string[];
  expanded: string | null;
  custom: boolean;
  tall: boolean;
  tasksColumn: boolean;
  paneOrder: string[];
  tallSet: string[];
  wideSet: string[];
  docked: string[];
}

function layoutStyles(p: StyleInput): { gridStyle: CSSProperties; cellStyles: Record<string, CSSProperties> } {
  const { col, row } = p.split;
  const rows2 = `${row}fr ${1 - row}fr`;
  const cellStyles: Record<string, CSSProperties> = {};
  if (p.shown.length <= 1) return { gridStyle: {}, cellStyles };
  if (p.expanded !== null) return { gridStyle: { gridTemplateColumns: 'minmax(0, 1fr)', gridTemplateRows: 'minmax(0, 1fr)' }, cellStyles };
  if (p.side) {
    return { gridStyle: { gridTemplateColumns: 'minmax(0, 1fr)', gridTemplateRows: `repeat(${p.shown.length}, minmax(0, 1fr))` }, cellStyles };
  }
  if (p.custom) {
    const positions = p.docked.length > 0 ? {} : p.positions;
    const computed = computeCustomCells(p.paneOrder, new Set(p.tallSet), new Set(p.wideSet), positions);
    const cells = p.docked.length > 0 ? growFreeCells(computed.cells) : computed.cells;
    const tracks = columnTracks(computed.columns, p.columns, Object.values(cells));
    for (const [key, cell] of Object.entries(cells)) {
      cellStyles[key] = { gridColumn: `${cell.column} / span ${cell.colSpan}`, gridRow: `${cell.row} / span ${cell.rowSpan}` };
    }
    return {
      gridStyle: { gridTemplateColumns: tracks.map((t) => `minmax(${t.min}px, ${t.fraction}fr)`).join(' '), gridTemplateRows: rows2 },
      cellStyles,
    };
  }
  if (p.tall) {
    p.paneOrder.slice(0, 4).forEach((key, i) => {
      cellStyles[key] = { gridArea: 'abcd'[i] };
    });
    return { gridStyle: { gridTemplateAreas: tallAreas[p.kind], gridTemplateColumns: `${col * 2}fr 1fr ${(1 - col) * 2}fr`, gridTemplateRows: rows2 }, cellStyles };
  }
  const main = p.shownMain;
  if (p.tasksColumn) {
    const tasksTrack = 'clamp(300px, 28%, 440px)';
    cellStyles[tasksPaneKey] = { gridColumn: main.length === 1 ? '2' : '3', gridRow: '1 / -1' };
    main.forEach((key, i) => {
      cellStyles[key] = {
        gridColumn: main.length === 3 && i === 2 ? '1 / 3' : String((i % 2) + 1),
        gridRow: main.length <= 2 ? '1 / -1' : String(Math.floor(i / 2) + 1),
      };
    });
    return {
      gridStyle: {
        gridTemplateColumns: main.length >= 2 ? `${col}fr ${1 - col}fr ${tasksTrack}` : `minmax(0, 1fr) ${tasksTrack}`,
        gridTemplateRows: main.length >= 3 ? rows2 : 'minmax(0, 1fr)',
      },
      cellStyles,
    };
  }
  if (p.shown.length === 3) cellStyles[p.shown[2]!] = { gridColumn: '1 / -1' };
  return {
    gridStyle: { gridTemplateColumns: `${col}fr ${1 - col}fr`, gridTemplateRows: p.shown.length > 2 ? rows2 : 'minmax(0, 1fr)' },
    cellStyles,
  };
}
