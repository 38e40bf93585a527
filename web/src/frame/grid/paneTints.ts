// Soft colours that tell side-by-side panes apart: the user's choices, the automatic assignments and
// the tint each pane shows, kept in localStorage and read once at page load.
import { tinyStore, useTinyStore } from '../overlays/tinyStore';
import { getOpenPanes } from './paneGridStore';
import { readStored, writeStored } from '../kit/storage';

export type PaneTintId = 'sage' | 'sky' | 'lilac' | 'peach' | 'sand' | 'rose';
/** A choice: a palette colour, or "none" for no colour at all. */
export type PaneTintChoice = PaneTintId | 'none';

export interface PaneTint {
  id: PaneTintId;
  nameKey: string;
  icon: string;
  hue: number;
}

/** In this order: the automatic colours are handed out from the front on a tie. */
export const paneTints: readonly PaneTint[] = [
  { id: 'sage', nameKey: 'tint.sage', icon: '🟢', hue: 145 },
  { id: 'sky', nameKey: 'tint.sky', icon: '🔵', hue: 205 },
  { id: 'lilac', nameKey: 'tint.lilac', icon: '🟣', hue: 265 },
  { id: 'peach', nameKey: 'tint.peach', icon: '🟠', hue: 22 },
  { id: 'sand', nameKey: 'tint.sand', icon: '🟡', hue: 46 },
  { id: 'rose', nameKey: 'tint.rose', icon: '🌸', hue: 340 },
];

const KEYS = {
  choices: 'tolmur:pane-tints',
  assigned: 'tolmur:pane-tints-assigned',
  auto: 'tolmur:pane-tints-auto',
} as const;

type TintMap = Record<string, string>;

// Without a prototype, any pane key (even "__proto__") is a plain entry.
const emptyMap = (): TintMap => Object.create(null) as TintMap;
const copyMap = (map: TintMap): TintMap => Object.assign(emptyMap(), map);
const has = (map: TintMap, key: string) => Object.hasOwn(map, key);

const paletteIds: ReadonlySet<string> = new Set(paneTints.map((tint) => tint.id));
const isPaletteId = (value: string | undefined): value is PaneTintId => value !== undefined && paletteIds.has(value);

/** A stored object of strings; anything else (a list, a number, unparsable text) reads as empty. */
function readMap(value: unknown): TintMap {
  const map = emptyMap();
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return map;
  for (const [key, tint] of Object.entries(value)) if (typeof tint === 'string') map[key] = tint;
  return map;
}

let choices = emptyMap();
let assigned = emptyMap();
let auto = true;
const effective = tinyStore<Record<string, PaneTintId>>({});

/** The tint of every pane with a choice or an assignment; a choice, "none" included, wins. */
function effectiveTints(choiceMap: TintMap, assignedMap: TintMap, autoOn: boolean): Record<string, PaneTintId> {
  const result = emptyMap() as Record<string, PaneTintId>;
  for (const key of new Set([...Object.keys(choiceMap), ...Object.keys(assignedMap)])) {
    const value = has(choiceMap, key) ? choiceMap[key] : autoOn ? assignedMap[key] : undefined;
    if (isPaletteId(value)) result[key] = value;
  }
  return result;
}

function recompute(): void {
  effective.set(effectiveTints(choices, assigned, auto));
}

/** Reads the three stored values again, as a page load does. */
export function loadPaneTints(): void {
  choices = readMap(readStored(KEYS.choices));
  assigned = readMap(readStored(KEYS.assigned));
  auto = readStored(KEYS.auto) !== false;
  recompute();
}

loadPaneTints();

export const paneTintsNow = (): Record<string, PaneTintId> => effective.get();
export const usePaneTints = (): Record<string, PaneTintId> => useTinyStore(effective);

/** What the tint menu shows as current for a pane. */
export function paneTintState(key: string): { current: string; hasChoice: boolean; auto: boolean } {
  const hasChoice = has(choices, key);
  const current = hasChoice ? choices[key] : auto && has(assigned, key) ? assigned[key] : 'none';
  return { current, hasChoice, auto };
}

/** The palette colour fewest panes use; on a tie the earliest. */
function leastUsed(uses: readonly string[]): PaneTintId {
  let best = paneTints[0].id;
  let bestCount = Infinity;
  for (const { id } of paneTints) {
    const count = uses.filter((use) => use === id).length;
    if (count < bestCount) {
      best = id;
      bestCount = count;
    }
  }
  return best;
}

/** Gives the shown panes without a colour the least used one, and forgets the colours of panes that are gone. */
export function prunePaneTints(keys: readonly string[]): void {
  const kept = new Set([...getOpenPanes(), ...keys]);
  let changed = false;
  const keep = (map: TintMap): TintMap => {
    const next = emptyMap();
    for (const [key, tint] of Object.entries(map)) {
      if (kept.has(key)) next[key] = tint;
      else changed = true;
    }
    return next;
  };
  choices = keep(choices);
  assigned = keep(assigned);
  const shown = effective.get();
  for (const key of keys) {
    if (has(choices, key) || has(assigned, key)) continue;
    const uses: string[] = [];
    for (const other of kept) {
      if (other === key) continue;
      const use = shown[other] ?? assigned[other];
      if (use !== undefined) uses.push(use);
    }
    assigned[key] = leastUsed(uses);
    changed = true;
  }
  if (!changed) return;
  writeStored(KEYS.choices, choices);
  writeStored(KEYS.assigned, assigned);
  recompute();
}

/** The user's choice for a pane; null gives the pane back to the automatic colour. */
export function setPaneTint(key: string, value: PaneTintChoice | null): void {
  const next = copyMap(choices);
  if (value === null) delete next[key];
  else next[key] = value;
  choices = next;
  writeStored(KEYS.choices, choices);
  recompute();
}

export function setAutoTints(on: boolean): void {
  auto = on;
  writeStored(KEYS.auto, on);
  recompute();
}
