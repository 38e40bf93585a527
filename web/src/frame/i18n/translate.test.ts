import { afterEach, describe, expect, it } from 'vitest';
import { dictionaries } from './dictionaries';
import { setLanguage } from './language';
import { pluralText, translate } from './translate';

afterEach(() => setLanguage('es'));

describe('translate', () => {
  it('answers in the current language', () => {
    setLanguage('es');
    expect(translate('day.yesterday')).toBe('Ayer');
    setLanguage('en');
    expect(translate('day.yesterday')).toBe('Yesterday');
  });

  it('falls back to Spanish, then to the key itself', () => {
    setLanguage('en');
    const spanishOnly = 'test.onlySpanish';
    (dictionaries.es as Record<string, string>)[spanishOnly] = 'Solo en español {n}';
    try {
      expect(translate(spanishOnly, { n: 2 })).toBe('Solo en español 2');
    } finally {
      delete (dictionaries.es as Record<string, string>)[spanishOnly];
    }
    expect(translate('nope.missing {name}', { name: 'Ana' })).toBe('nope.missing Ana');
  });

  it.each([
    [{ name: 'x', n: 0 }, '«x» fijado en el cuadrito 0'],
    [{ name: 'x', n: false }, '«x» fijado en el cuadrito false'],
    [{ name: null, n: 3 }, '«» fijado en el cuadrito 3'],
    [{}, '«» fijado en el cuadrito '],
  ])('fills placeholders from %o', (vars, expected) => {
    setLanguage('es');
    expect(translate('grid.pinnedAt', vars)).toBe(expected);
  });

  it('leaves braces that are no placeholder alone', () => {
    expect(translate('missing {"text": "{a b}"} {} {ok}', { ok: 1 })).toBe('missing {"text": "{a b}"} {} 1');
  });

  it('does not treat inherited object names as keys or values', () => {
    expect(translate('toString')).toBe('toString');
    expect(translate('{constructor}')).toBe('');
  });
});

describe('pluralText', () => {
  it.each([
    ['es', 1, '1 grupo'],
    ['es', 0, '0 grupos'],
    ['es', 12345, '12345 grupos'],
    ['en', 1, '1 group'],
    ['en', 2, '2 groups'],
  ] as const)('%s %d', (language, n, expected) => {
    setLanguage(language);
    expect(pluralText(n, 'n.group', 'n.groups')).toBe(expected);
  });

  it('fills no placeholders', () => {
    expect(pluralText(2, 'grid.pinnedAt', 'grid.pinnedAt')).toBe('2 «{name}» fijado en el cuadrito {n}');
  });
});
