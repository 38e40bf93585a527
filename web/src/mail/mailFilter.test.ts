import { beforeAll, describe, expect, it } from 'vitest';
import { setLanguage } from '../frame/i18n';
import { dateChipText, datePreset, defaultMailFilter, isSearchActive, mailQuery, mailQueryKey, sentCategory, type MailFilter } from './mailFilter';

const filter = (change: Partial<MailFilter> = {}): MailFilter => ({ ...defaultMailFilter, ...change });

describe('the category a request sends', () => {
  it.each([
    ['google', filter(), null, 'primary'],
    ['microsoft', filter(), null, 'focused'],
    ['google', filter({ q: 'cotización' }), null, 'any'],
    ['google', filter({ from: 'laura' }), null, 'any'],
    ['google', filter({ to: 'pedro' }), null, 'any'],
    ['microsoft', filter({ label: 'Azul' }), null, 'any'],
    // Dates and toggles narrow the inbox without leaving its category.
    ['google', filter({ unread: true, after: '2026-12-01' }), null, 'primary'],
    ['google', filter({ q: 'cotización' }), 'promotions', 'promotions'],
    ['google', filter({ box: 'sent', q: 'x' }), 'promotions', undefined],
    ['microsoft', filter({ box: 'all' }), null, undefined],
  ] as const)('%s %j picked %s: %s', (provider, f, picked, category) => {
    expect(sentCategory(provider, f, picked)).toBe(category);
  });
});

it('builds the query in one field order, so equal queries share a key', () => {
  const query = mailQuery('google', filter({ q: 'flete', unread: true }), null);
  expect(Object.keys(query)).toEqual(['provider', 'box', 'category', 'q', 'from', 'to', 'after', 'before', 'attachments', 'unread', 'label']);
  expect(mailQueryKey(query)).toBe(mailQueryKey(mailQuery('google', { ...filter({ unread: true }), q: 'flete' }, null)));
  expect(mailQueryKey(query)).not.toBe(mailQueryKey(mailQuery('microsoft', filter({ q: 'flete', unread: true }), null)));
});

it.each([
  [filter(), false],
  [filter({ box: 'sent', range: '' }), false],
  [filter({ q: 'x' }), true],
  [filter({ before: '2025-01-01' }), true],
  [filter({ attachments: true }), true],
  [filter({ label: 'Rojo' }), true],
])('%j is an active search: %s', (f, active) => {
  expect(isSearchActive(f)).toBe(active);
});

describe('date presets on the local calendar', () => {
  beforeAll(() => setLanguage('es'));
  const today = new Date(2026, 2, 1, 0, 30);
  it.each([
    ['today', { after: '2026-03-01', before: '', range: 'today' }],
    ['7', { after: '2026-02-22', before: '', range: '7' }],
    ['30', { after: '2026-01-30', before: '', range: '30' }],
    ['year', { after: '2026-01-01', before: '', range: 'year' }],
    ['older', { after: '', before: '2025-03-01', range: 'older' }],
  ] as const)('%s', (preset, dates) => {
    expect(datePreset(preset, today)).toEqual(dates);
  });

  it.each([
    [filter(), 'Fecha'],
    [filter({ after: '2026-02-22', range: '7' }), 'Últimos 7 días'],
    [filter({ before: '2025-03-01', range: 'older' }), '… – 1 de mar de 2025'],
    [filter({ after: '2026-01-05', before: '2026-02-10', range: 'custom' }), '5 de ene de 2026 – 10 de feb de 2026'],
    [filter({ after: '2026-01-05', range: 'custom' }), '5 de ene de 2026 – …'],
  ])('the chip of %j reads %s', (f, text) => {
    expect(dateChipText(f, 'es-CO').replace(/\u00a0/g, ' ')).toBe(text);
  });
});
