import { describe, expect, it } from 'vitest';
import { stripHashSuffix } from './constants';
import { normalizeEmoji } from './emoji';

describe('normalizeEmoji', () => {
  it.each([
    ['heart alone gets the emoji selector', '\u2764', '\u2764\uFE0F'],
    ['heart with the selector stays', '\u2764\uFE0F', '\u2764\uFE0F'],
    ['keycap one', '1\u20E3', '1\uFE0F\u20E3'],
    ['keycap with selector already', '#\uFE0F\u20E3', '#\uFE0F\u20E3'],
    ['thumbs up with a skin tone gets no selector', '\u{1F44D}\u{1F3FD}', '\u{1F44D}\u{1F3FD}'],
    ['spaces around are trimmed', '  \u{1F602} ', '\u{1F602}'],
    ['a family joined by zero-width joiners', '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}', '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}'],
    ['a flag of regional indicators', '\u{1F1E8}\u{1F1F4}', '\u{1F1E8}\u{1F1F4}'],
    ['a text-default pictograph inside a sequence', '\u{1F3F3}\u200D\u{1F308}', '\u{1F3F3}\uFE0F\u200D\u{1F308}'],
  ])('%s', (_name, input, expected) => {
    expect(normalizeEmoji(input)).toBe(expected);
  });

  it.each([
    ['two emoji are two clusters', '\u{1F44D}\u{1F44D}'],
    ['plain letters', 'ok'],
    ['an empty text', '   '],
    ['a digit without keycap', '1'],
    ['longer than 32 code units', '\u{1F44D}'.repeat(17)],
  ])('none for %s', (_name, input) => {
    expect(normalizeEmoji(input)).toBeNull();
  });
});

describe('stripHashSuffix', () => {
  it.each([
    ['u1', 'u1'],
    ['u1#device', 'u1'],
    ['#x', ''],
    ['a#b#c', 'a'],
  ])('%s -> %s', (input, expected) => {
    expect(stripHashSuffix(input)).toBe(expected);
  });
});
