import { describe, expect, it } from 'vitest';
import { firstNameMatch, uniqueNameMatch } from './nameMatch';

const people = [{ name: 'Jose Pérez' }, { name: 'José Luis Ortiz' }, { name: 'Ana Restrepo' }, { name: 'Ana María Gil' }];

describe('name matching', () => {
  it.each([
    ['José', 'Jose Pérez'],
    ['  ANA restrepo ', 'Ana Restrepo'],
    ['Ana Gómez', 'Ana Restrepo'],
    ['Bruno', null],
    ['', null],
  ])('takes the first person by full or first name: %j', (name, found) => {
    expect(firstNameMatch(people, name)?.name ?? null).toBe(found);
  });

  it.each([
    ['jose luis ortiz', 'José Luis Ortiz'],
    ['José', null],
    ['Ana', null],
    ['Ana Maria Gil', 'Ana María Gil'],
    ['Pérez', null],
  ])('takes a full name first and a first name only when one person has it: %j', (name, found) => {
    expect(uniqueNameMatch(people, name)?.name ?? null).toBe(found);
  });

  it('takes a first name that only one person has', () => {
    expect(uniqueNameMatch([...people, { name: 'Bruno Salazar' }], 'bruno')?.name).toBe('Bruno Salazar');
  });
});
