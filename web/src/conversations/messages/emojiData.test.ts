import { beforeEach, describe, expect, it } from 'vitest';
import { buildCatalogue, emojiShortcode, inTone, readRecentEmoji, readSkinTone, rememberEmoji, searchEmoji } from './emojiData';

const raw = [
  { hexcode: '1F3FB', label: 'tono de piel claro', unicode: '🏻', group: 2, order: 1 },
  { hexcode: '1F1E6', label: 'indicador regional A', unicode: '🇦' },
  { hexcode: '1F32E', label: 'taco', unicode: '🌮', group: 4, order: 30, tags: ['comida'] },
  { hexcode: '1F44B', label: 'mano saludando', unicode: '👋', group: 1, order: 20, tags: ['saludo'],
    skins: [1, 2, 3, 4, 5].map((t) => ({ hexcode: `1F44B-${t}`, label: '', unicode: `👋${String.fromCodePoint(0x1f3fa + t)}` })) },
  { hexcode: '2764', label: 'corazón rojo', unicode: '❤', group: 0, order: 10, tags: ['amor'] },
  { hexcode: '1F3F7', label: 'etiqueta', unicode: '🏷️', group: 7, order: 40, tags: ['tag'] },
  { hexcode: '1F643', label: 'cara al revés', unicode: '🙃', group: 0, order: 5, tags: ['tapado'] },
];
const codes = { '1F32E': 'taco', '1F3F7': ['label', 'tag'], '2764': 'heart', '1F44B': 'wave', '1F643': 'upside_down_face' };
const items = buildCatalogue(raw, codes);

describe('the catalogue', () => {
  it('drops items without a group and the skin-tone components, sorts by order and spells emoji canonically', () => {
    expect(items.map((i) => i.e)).toEqual(['🙃', '❤️', '👋', '🌮', '🏷️']);
    expect(items.find((i) => i.e === '🏷️')?.codes).toEqual(['label', 'tag']);
  });

  it('ranks a code equal to the query, then codes, labels, tags and label words that start with it', () => {
    expect(searchEmoji(items, ':ta').map((i) => i.e)).toEqual(['🌮', '🏷️', '🙃']);
    expect(searchEmoji(items, 'taco').map((i) => i.e)).toEqual(['🌮']);
    expect(searchEmoji(items, 'corazon').map((i) => i.e)).toEqual(['❤️']);
    expect(searchEmoji(items, 'rojo').map((i) => i.e)).toEqual(['❤️']);
    expect(searchEmoji(items, ' : ')).toEqual([]);
    expect(searchEmoji(items, 'a', 2)).toHaveLength(2);
  });

  it('shows the code that matched, else the first', () => {
    const label = items.find((i) => i.e === '🏷️')!;
    expect(emojiShortcode(label, 'ta')).toBe('tag');
    expect(emojiShortcode(label, 'eti')).toBe('label');
  });

  it('puts an emoji in a skin tone only when it has one', () => {
    const wave = items.find((i) => i.e === '👋')!;
    expect(inTone(wave, 3)).toBe('👋🏽');
    expect(inTone(wave, 0)).toBe('👋');
    expect(inTone(items[0], 3)).toBe('🙃');
  });
});

describe('what the picker keeps', () => {
  beforeEach(() => localStorage.clear());

  it('keeps 24 recents, the newest first, each once', () => {
    for (let i = 0; i < 25; i++) rememberEmoji(String.fromCodePoint(0x1f600 + i));
    rememberEmoji(String.fromCodePoint(0x1f600 + 10));
    const recent = readRecentEmoji();
    expect(recent).toHaveLength(24);
    expect(recent[0]).toBe(String.fromCodePoint(0x1f60a));
    expect(recent).not.toContain(String.fromCodePoint(0x1f600));
  });

  it('reads unreadable values as empty and tone 0', () => {
    localStorage.setItem('brondix:emoji-recent', '{no');
    localStorage.setItem('brondix:emoji-skin', '9');
    expect(readRecentEmoji()).toEqual([]);
    expect(readSkinTone()).toBe(0);
  });
});
