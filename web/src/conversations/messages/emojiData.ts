// The emoji catalogue (loaded on demand, once per language), its search, and the recents and skin
// tone the picker keeps.
import { normalizeEmoji } from '../../core/contract/emoji';
import { currentLanguage } from '../../frame/i18n';
import { readKey, readStored, stringList, writeKey, writeStored } from '../../frame/kit';

export interface EmojiItem {
  e: string;
  label: string;
  tags: string[];
  codes: string[];
  group: number;
  /** The skin-tone variants, in tone order. */
  skins: string[];
}

interface RawEmoji {
  hexcode: string;
  label: string;
  unicode: string;
  group?: number;
  order?: number;
  tags?: string[];
  skins?: RawEmoji[];
}

type Shortcodes = Record<string, string | string[]>;

const SKIN_GROUP = 2;

export function buildCatalogue(raw: readonly RawEmoji[], shortcodes: Shortcodes): EmojiItem[] {
  const canonical = (unicode: string) => normalizeEmoji(unicode) ?? unicode;
  return raw
    .filter((r) => r.group !== undefined && r.group !== SKIN_GROUP)
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0))
    .map((r) => {
      const codes = shortcodes[r.hexcode];
      return {
        e: canonical(r.unicode),
        label: r.label,
        tags: r.tags ?? [],
        codes: codes === undefined ? [] : typeof codes === 'string' ? [codes] : codes,
        group: r.group ?? 0,
        skins: (r.skins ?? []).map((s) => canonical(s.unicode)),
      };
    });
}

let loaded: { language: string; items: Promise<EmojiItem[]> } | null = null;

/** The catalogue of the interface language; every picker shares one load per language. */
export function loadEmojiData(): Promise<EmojiItem[]> {
  const language = currentLanguage();
  if (loaded?.language === language) return loaded.items;
  const set = language === 'es' ? import('emojibase-data/es/compact.json') : import('emojibase-data/en/compact.json');
  const items = Promise.all([set, import('emojibase-data/en/shortcodes/github.json')]).then(([c, s]) =>
    buildCatalogue(c.default as RawEmoji[], s.default as Shortcodes),
  );
  loaded = { language, items };
  return items;
}

/** The catalogue once loaded, or an empty one when it cannot be. */
export const loadEmojiDataOrEmpty = () => loadEmojiData().catch(() => [] as EmojiItem[]);

export const foldEmojiText = (text: string) => text.toLowerCase().normalize('NFD').replace(/\p{M}/gu, '');

// Folding every label on every keystroke costs more than the search itself: each item is folded once.
const folded = new WeakMap<EmojiItem, { label: string; tags: string[] }>();

function foldedOf(item: EmojiItem) {
  let f = folded.get(item);
  if (!f) {
    f = { label: foldEmojiText(item.label), tags: item.tags.map(foldEmojiText) };
    folded.set(item, f);
  }
  return f;
}

function score(item: EmojiItem, q: string): number {
  if (item.codes.includes(q)) return 0;
  if (item.codes.some((c) => c.startsWith(q))) return 1;
  const { label, tags } = foldedOf(item);
  if (label.startsWith(q)) return 2;
  if (tags.some((t) => t.startsWith(q))) return 3;
  if (label.includes(q)) return 4;
  return -1;
}

export function searchEmoji(items: readonly EmojiItem[], query: string, max = 60): EmojiItem[] {
  const q = foldEmojiText(query.trim().replace(/^:/, ''));
  if (!q) return [];
  const scored: { item: EmojiItem; s: number; i: number }[] = [];
  items.forEach((item, i) => {
    const s = score(item, q);
    if (s >= 0) scored.push({ item, s, i });
  });
  return scored.sort((a, b) => a.s - b.s || a.i - b.i).slice(0, max).map((x) => x.item);
}

export function emojiShortcode(item: EmojiItem, query: string): string | undefined {
  const q = foldEmojiText(query.trim().replace(/^:/, ''));
  return item.codes.find((c) => c.startsWith(q)) ?? item.codes[0];
}

const RECENT_KEY = 'brondix:emoji-recent';
const SKIN_KEY = 'brondix:emoji-skin';
const MAX_RECENT = 24;

export function readRecentEmoji(): string[] {
  return stringList(readStored(RECENT_KEY)).slice(0, MAX_RECENT);
}

export function rememberEmoji(emoji: string): void {
  const next = [emoji, ...readRecentEmoji().filter((e) => e !== emoji)].slice(0, MAX_RECENT);
  writeStored(RECENT_KEY, next);
}

export function readSkinTone(): number {
  const tone = Number(readKey(SKIN_KEY) ?? '0');
  return Number.isInteger(tone) && tone >= 0 && tone <= 5 ? tone : 0;
}

export function storeSkinTone(tone: number): void {
  writeKey(SKIN_KEY, String(tone));
}

/** The emoji in a skin tone (1-5) when it has variants; tone 0 is the default yellow. */
export const inTone = (item: EmojiItem, tone: number) => (tone > 0 && item.skins[tone - 1]) || item.e;
