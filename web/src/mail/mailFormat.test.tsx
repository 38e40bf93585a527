import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { addressName, HighlightTerms, mailWhenText, shortMailDate, splitHighlights } from './mailFormat';

const NOW = new Date(2026, 11, 16, 10, 30);
const at = (...parts: [number, number, number, number?, number?]) => new Date(...(parts as [number, number, number, number, number])).toISOString();

describe('shortMailDate', () => {
  it.each([
    [null, 'es-CO', ''],
    ['no es una fecha', 'es-CO', ''],
    [at(2026, 11, 16, 9, 5), 'en-US', '9:05 AM'],
    [at(2026, 11, 16, 15, 5), 'en-US', '3:05 PM'],
    [at(2026, 11, 15, 23, 59), 'en-US', 'Dec 15'],
    [at(2026, 0, 3, 8, 0), 'es-CO', '3 de ene'],
    [at(2025, 11, 16, 10, 30), 'en-US', 'Dec 16, 2025'],
    [at(2025, 5, 1, 10, 30), 'es-CO', '1 de jun de 2025'],
  ])('%s in %s reads %s', (date, locale, text) => {
    expect(shortMailDate(date, NOW, locale).replace(/\u202f|\u00a0/g, ' ')).toBe(text);
  });
});

it('mailWhenText gives weekday, day, month, hour and minute', () => {
  expect(mailWhenText(at(2026, 11, 17, 8, 0), 'en-US').replace(/\u202f/g, ' ')).toBe('Thu, Dec 17, 8:00 AM');
  expect(mailWhenText(undefined, 'en-US')).toBe('');
});

it.each([
  [{ name: 'Ana', email: 'ana@x.co' }, 'Ana'],
  [{ name: '', email: 'ana@x.co' }, 'ana@x.co'],
  [{ name: null, email: null }, ''],
  [null, ''],
])('addressName of %j is %s', (address, text) => {
  expect(addressName(address)).toBe(text);
});

describe('highlights', () => {
  it.each([
    ['Cotización de flete', 'cotización', ['[Cotización]', ' de flete']],
    ['precio (USD) y precio', '(usd) precio', ['[precio]', ' ', '[(USD)]', ' y ', '[precio]']],
    ['a de b', 'a de', ['a ', '[de]', ' b']],
    ['de: flete', 'from:ana flete', ['de: ', '[flete]']],
    ['texto', '   ', ['texto']],
  ])('%s searched for %s', (text, q, pieces) => {
    expect(splitHighlights(text, q).map((p) => (p.marked ? `[${p.text}]` : p.text))).toEqual(pieces);
  });

  it('marks the words in the page', () => {
    expect(renderToStaticMarkup(<HighlightTerms text="Cotización urgente" q="URGENTE" />)).toBe('Cotización <mark>urgente</mark>');
  });
});
