import { afterEach, describe, expect, it, vi } from 'vitest';
import { readKey, readStored, stringList, writeKey, writeStored } from './storage';

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

const denied = () => {
  throw new DOMException('denied', 'SecurityError');
};
/** A storage whose every call throws, as a private mode's or a full quota's does. */
const refusing = () => vi.stubGlobal('localStorage', { getItem: denied, setItem: denied, removeItem: denied });

describe('guarded local storage', () => {
  it('reads back what it wrote, and null removes the key', () => {
    writeKey('k', 'v');
    expect(readKey('k')).toBe('v');
    writeKey('k', null);
    expect(localStorage.getItem('k')).toBeNull();
    writeStored('j', { a: [1, 'x'] });
    expect(readStored('j')).toEqual({ a: [1, 'x'] });
  });

  it.each([
    ['missing', null],
    ['not JSON', '{oops'],
  ])('a %s value reads as undefined', (_case, raw) => {
    if (raw !== null) localStorage.setItem('j', raw);
    expect(readStored('j')).toBeUndefined();
  });

  it('a storage that refuses to read gives nothing instead of throwing', () => {
    refusing();
    expect(readKey('k')).toBeNull();
    expect(readStored('k')).toBeUndefined();
  });

  it('a storage that refuses to write or remove is ignored', () => {
    refusing();
    expect(() => writeKey('k', 'v')).not.toThrow();
    expect(() => writeKey('k', null)).not.toThrow();
    expect(() => writeStored('k', [1])).not.toThrow();
  });

  it.each([
    [['a', 1, 'b', null], ['a', 'b']],
    ['a', []],
    [undefined, []],
  ])('the strings of %j are %j', (value, list) => {
    expect(stringList(value)).toEqual(list);
  });
});
