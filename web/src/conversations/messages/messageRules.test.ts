import { describe, expect, it } from 'vitest';
import { isEmojiOnly } from './messageRules';

describe('jumbo emoji', () => {
  it.each([
    ['👍👍👍', true],
    ['👍👍👍👍', false],
    ['👍 ok', false],
    ['🇨🇴', true],
    ['1️⃣', true],
  ])('%s jumbo: %s', (text, jumbo) => {
    expect(isEmojiOnly(text)).toBe(jumbo);
  });
});
