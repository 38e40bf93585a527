import { describe, expect, it } from 'vitest';
import { firstName } from './titles';

describe('firstName', () => {
  it.each([
    ['Ana María Restrepo', 'Ana'],
    ['  Bruno   Díaz ', 'Bruno'],
    ['Carla\tGómez', 'Carla'],
    ['Sol', 'Sol'],
    ['', ''],
    ['   ', ''],
    [null, ''],
    [undefined, ''],
  ])('%j gives %j', (name, first) => {
    expect(firstName(name)).toBe(first);
  });
});
