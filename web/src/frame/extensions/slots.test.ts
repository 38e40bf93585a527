import { describe, expect, it } from 'vitest';
import { byPlace, defineSlot, defineSocket, type Contribution } from './slots';

interface Ctx {
  canPost: boolean;
  kind: 'direct' | 'group';
}
interface Entry extends Contribution<Ctx> {
  label: string;
}

describe('a slot', () => {
  it('gives the entries whose condition holds, by place, equal places in the order they came', () => {
    const slot = defineSlot<Ctx, Entry>('test');
    slot.add({ id: 'meeting', order: 20, label: 'meeting', when: (c) => c.canPost });
    slot.add({ id: 'copy', order: 30, label: 'copy' });
    slot.add({ id: 'task', order: 10, label: 'task', when: (c) => c.canPost && c.kind === 'group' });
    slot.add({ id: 'pin', order: 20, label: 'pin' });
    const labels = (ctx: Ctx) => slot.entries(ctx).map((e) => e.label);
    expect(labels({ canPost: true, kind: 'group' })).toEqual(['task', 'meeting', 'pin', 'copy']);
    expect(labels({ canPost: true, kind: 'direct' })).toEqual(['meeting', 'pin', 'copy']);
    expect(labels({ canPost: false, kind: 'group' })).toEqual(['pin', 'copy']);
  });

  it('replaces an entry added again under its id, and takes one out when asked', () => {
    const slot = defineSlot<Ctx, Entry>('test');
    slot.add({ id: 'a', order: 1, label: 'first' });
    const remove = slot.add({ id: 'a', order: 1, label: 'second' });
    expect(slot.entries({ canPost: true, kind: 'group' }).map((e) => e.label)).toEqual(['second']);
    remove();
    expect(slot.entries({ canPost: true, kind: 'group' })).toEqual([]);
  });
});

describe('a socket', () => {
  it('holds nothing until filled, then the last value', () => {
    const socket = defineSocket<() => string>('test');
    expect(socket.get()).toBeNull();
    socket.fill(() => 'one');
    socket.fill(() => 'two');
    expect(socket.get()?.()).toBe('two');
  });
});

describe('byPlace', () => {
  it("puts the host's item before a contribution of the same place", () => {
    const own = [{ order: 10, n: 'complete' }, { order: 50, n: 'status' }];
    const contributed = [{ order: 50, n: 'topic' }, { order: 20, n: 'subtask' }];
    expect(byPlace(own, contributed).map((x) => x.n)).toEqual(['complete', 'subtask', 'status', 'topic']);
  });
});
