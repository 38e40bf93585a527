import { describe, expect, it } from 'vitest';
import { isSafeNextPath } from './nextPath';

describe('isSafeNextPath', () => {
  it.each([
    ['/c/abc', true],
    ['/', true],
    ['/autorizar-ia?client_id=x', true],
    ['/a//b', true],
    ['//evil.example', false],
    ['/\\evil.example', false],
    ['/a\\b', false],
    ['https://evil.example/', false],
    ['evil', false],
    ['', false],
    [null, false],
  ])('%j → %s', (value, safe) => {
    expect(isSafeNextPath(value)).toBe(safe);
  });
});
