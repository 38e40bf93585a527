import { describe, expect, it } from 'vitest';
import { durationChoices, isEmailAddress, linkLabel, mailProblem, proposedWeek, searchRange, sendQuestion, splitAddresses } from './draftRules';

describe('addresses', () => {
  it.each([
    ['a@x.co', true],
    ['ana.r@mail.andes.test', true],
    ['a@b', false],
    ['@x.co', false],
    ['a@.co', false],
    ['a@x.', false],
    ['a@@x.co', false],
    ['a@x@y.co', false],
    ['a b@x.co', false],
  ])('%s is an address: %s', (text, ok) => {
    expect(isEmailAddress(text)).toBe(ok);
  });

  it('splits on commas, semicolons and spaces; the mail folds case, the meeting keeps both spellings', () => {
    expect(splitAddresses('A@x.co, a@x.co;; b@y.co\n c@z.co  ,', true)).toEqual(['a@x.co', 'b@y.co', 'c@z.co']);
    expect(splitAddresses('A@x.co, a@x.co, a@x.co', false)).toEqual(['A@x.co', 'a@x.co']);
    expect(splitAddresses('  ', true)).toEqual([]);
  });
});

describe('the proposed week', () => {
  it.each([
    ['a Monday gives the next Monday', new Date(2027, 2, 1, 10), '2027-03-08', '2027-03-12'],
    ['a Sunday gives the next day', new Date(2027, 2, 7, 23, 30), '2027-03-08', '2027-03-12'],
    ['a Wednesday gives the coming Monday', new Date(2027, 2, 3), '2027-03-08', '2027-03-12'],
    ['a Saturday at the end of the year', new Date(2026, 11, 26), '2026-12-28', '2027-01-01'],
  ])('%s', (_, today, from, to) => {
    expect(proposedWeek(today)).toEqual({ from, to });
  });
});

describe('the search range', () => {
  it('takes 31 calendar days and refuses 32', () => {
    const march = searchRange('2027-03-01', '2027-03-31', 9, 18);
    expect(march).toEqual({ from: new Date(2027, 2, 1).toISOString(), to: new Date(2027, 2, 31, 23, 59, 59).toISOString() });
    expect(searchRange('2027-03-01', '2027-04-01', 9, 18)).toEqual({ error: 'range' });
  });

  it.each([
    ['an end hour equal to the start', '2027-03-01', '2027-03-05', 9, 9, 'hours'],
    ['an end hour before the start', '2027-03-01', '2027-03-05', 10, 9, 'hours'],
    ['a from day that does not parse', '', '2027-03-05', 9, 18, 'range'],
    ['a to day before the from day', '2027-03-05', '2027-03-01', 9, 18, 'range'],
  ])('refuses %s', (_, from, to, start, end, error) => {
    expect(searchRange(from, to, start, end)).toEqual({ error });
  });

  it('one day is a search of its own', () => {
    expect(searchRange('2027-03-01', '2027-03-01', 0, 24)).not.toHaveProperty('error');
  });
});

it('lists the usual durations with the current one in order', () => {
  expect(durationChoices(25)).toEqual([15, 25, 30, 45, 60, 90, 120]);
  expect(durationChoices(60)).toEqual([15, 30, 45, 60, 90, 120]);
  expect(durationChoices(180)).toEqual([15, 30, 45, 60, 90, 120, 180]);
});

it('shows a link without its scheme, cut to 40 characters', () => {
  expect(linkLabel('https://docs.andes.test/plan')).toBe('docs.andes.test/plan');
  expect(linkLabel(`http://x.test/${'a'.repeat(60)}`)).toHaveLength(40);
});

describe('before a mail goes', () => {
  it.each([
    ['no recipient', [], [], 'Precio', 'Hola', { missing: true }],
    ['a blank subject', ['a@x.co'], [], '  ', 'Hola', { missing: true }],
    ['a blank message', ['a@x.co'], [], 'Precio', '\n', { missing: true }],
    ['bad addresses in both lists', ['a@x.co', 'b@y'], ['c@', 'd@z.co'], 'Precio', 'Hola', { bad: ['b@y', 'c@'] }],
    ['all in order', ['a@x.co'], ['d@z.co'], 'Precio', 'Hola', null],
  ])('%s', (_, to, cc, subject, body, problem) => {
    expect(mailProblem(to, cc, subject, body)).toEqual(problem);
  });

  it('asks naming from, to and cc in the language shown', () => {
    expect(sendQuestion(false, 'ana@andes.test', ['a@x.co', 'b@y.co'], ['c@z.co'])).toBe('¿Enviar este correo desde ana@andes.test a a@x.co, b@y.co (copia: c@z.co)?');
    expect(sendQuestion(true, undefined, ['a@x.co'], [])).toBe('Send this email from your mailbox to a@x.co?');
  });
});
