import { afterEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { sessionGuard } from './sessionGuard';

const signedInAs = (id: string | null) => clientStore.set({ data: id ? ({ me: { id } } as unknown as Bootstrap) : null });

afterEach(() => signedInAs(null));

describe('sessionGuard', () => {
  it.each([
    ['the same user stays', 'u1', 'u1', false, true],
    ['the caller went away', 'u1', 'u1', true, false],
    ['another user signed in', 'u1', 'u2', false, false],
    ['the user signed out', 'u1', null, false, false],
    ['nobody was signed in and nobody is', null, null, false, true],
  ])('%s', (_case, before, after, ended, holds) => {
    signedInAs(before);
    const guard = sessionGuard();
    signedInAs(after);
    if (ended) guard.end();
    expect(guard()).toBe(holds);
  });

  it('fails for good once ended, even when the same user is back', () => {
    signedInAs('u1');
    const guard = sessionGuard();
    guard.end();
    signedInAs('u1');
    expect(guard()).toBe(false);
  });
});
