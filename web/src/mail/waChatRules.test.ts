import { describe, expect, it } from 'vitest';
import type { WaMessage } from '../core/entities';
import { draftText, inListOrder, isNearBottom } from './waChatRules';
import { withoutShareText, withShareText } from './WaComposer';

const link = '📎 plan.pdf\nVer en tolmur: https://t.test/archivo/abc';

describe('a reply holding file links', () => {
  it.each([
    ['an empty text takes the link alone', '', link],
    ['blank text counts as empty', '  \n ', link],
    ['the link goes on its own line after trailing blanks', 'Te mando el plan  \n', `Te mando el plan\n${link}`],
  ])('%s', (_, text, expected) => {
    expect(withShareText(text, link)).toBe(expected);
  });

  it.each([
    ['only the link', link, ''],
    ['the link between two lines folds the gap', `Hola\n\n${link}\n\nGracias`, 'Hola\nGracias'],
    ['a text without the link stays', 'Hola', 'Hola'],
  ])('taking it out: %s', (_, text, expected) => {
    expect(withoutShareText(text, link)).toBe(expected);
  });
});

describe('a waiting draft', () => {
  it.each([
    ['untouched', undefined, undefined],
    ['edited and changed back', 'Hola Bruno', undefined],
    ['edited', 'Hola, Bruno', 'Hola, Bruno'],
  ])('%s goes with text %s', (_, edited, expected) => {
    expect(draftText('Hola Bruno', edited)).toBe(expected);
  });
});

describe('the chat list', () => {
  it.each([
    [80, true],
    [81, false],
  ])('%i px above the bottom keeps it there: %s', (distance, stays) => {
    expect(isNearBottom({ scrollHeight: 1000, clientHeight: 400, scrollTop: 600 - distance })).toBe(stays);
  });

  it('gives picked messages in list order, whatever the picking order', () => {
    const list = ['a', 'b', 'c', 'd'].map((id) => ({ id, fromMe: false, sentAt: '2026-12-16T10:00:00Z' }) as WaMessage);
    expect(inListOrder(list, new Set(['d', 'a', 'c'])).map((m) => m.id)).toEqual(['a', 'c', 'd']);
  });
});
