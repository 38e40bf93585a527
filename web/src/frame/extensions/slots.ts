// The places where one feature shows another's entries. A screen reads a slot; the features that own
// the entries contribute to it, and the app installs every contribution at start, so a host never
// imports the feature whose entry it shows.

/** A contribution takes its place by `order` and shows only while `when` holds for the host's context. */
export interface Contribution<Ctx> {
  id: string;
  order: number;
  when?: (ctx: Ctx) => boolean;
}

export interface Slot<Ctx, E extends Contribution<Ctx>> {
  readonly name: string;
  /** Adds an entry; the returned function takes it out again. A second entry with the same id replaces the first. */
  add(entry: E): () => void;
  /** The entries whose condition holds, in their order; entries of equal order keep the order they were added in. */
  entries(ctx: Ctx): E[];
}

export function defineSlot<Ctx, E extends Contribution<Ctx> = Contribution<Ctx>>(name: string): Slot<Ctx, E> {
  let held: E[] = [];
  return {
    name,
    add(entry) {
      held = [...held.filter((e) => e.id !== entry.id), entry];
      return () => {
        held = held.filter((e) => e !== entry);
      };
    },
    entries(ctx) {
      return held
        .map((entry, added) => ({ entry, added }))
        .filter(({ entry }) => !entry.when || entry.when(ctx))
        .sort((a, b) => a.entry.order - b.entry.order || a.added - b.added)
        .map(({ entry }) => entry);
    },
  };
}

/** One thing a feature lends to the others (a dialog, a screen, an opener), filled in at start. */
export interface Socket<T> {
  readonly name: string;
  fill(value: T): void;
  /** The value, or null before the app has installed it (a host then leaves its entry out). */
  get(): T | null;
}

export function defineSocket<T>(name: string): Socket<T> {
  let value: T | null = null;
  return {
    name,
    fill(next) {
      value = next;
    },
    get: () => value,
  };
}

/** Entries and the host's own items in one list, ordered by place; a host's item goes before a contribution of the same place. */
export function byPlace<T extends { order: number }>(own: readonly T[], contributed: readonly T[]): T[] {
  return [...own.map((item, i) => ({ item, rank: 0, i })), ...contributed.map((item, i) => ({ item, rank: 1, i }))]
    .sort((a, b) => a.item.order - b.item.order || a.rank - b.rank || a.i - b.i)
    .map(({ item }) => item);
}
