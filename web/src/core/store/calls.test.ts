import { describe, expect, it, vi } from 'vitest';
import type { Call } from '../entities';
import { MemoryKvStore } from '../kv';
import { ClientStore } from './clientStore';

const store = () =>
  new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: 'web', deviceName: 'Browser', storage: new MemoryKvStore() });
const call = (id: string, fields: Partial<Call> = {}): Call => ({ id, conversationId: 'c1', kind: 'audio', endedAt: null, ...fields });

describe('putCall', () => {
  it('never lets the end of another call clear the live one', () => {
    const s = store();
    s.putCall(call('new'));
    s.putCall(call('old', { endedAt: '2026-09-29T10:00:00Z' }));
    expect(s.getState().calls.c1?.id).toBe('new');
    s.putCall(call('new', { endedAt: '2026-09-29T10:05:00Z' }));
    expect(s.getState().calls).toEqual({ c1: null });
  });

  it('never lets a late answer that still says live revive an ended call', () => {
    const s = store();
    s.putCall(call('k'));
    s.putCall(call('k', { endedAt: '2026-09-29T10:05:00Z' }));
    s.putCall(call('k'));
    expect(s.getState().calls).toEqual({ c1: null });
    s.putCall(call('next'));
    expect(s.getState().calls.c1?.id).toBe('next');
  });

  it('keeps the held devices when an answer for the same call carries none', () => {
    const s = store();
    const myDevices = [{ deviceKey: 'abc', platform: 'web' as const }];
    s.putCall(call('k', { myDevices }));
    s.putCall(call('k', { kind: 'video' }));
    expect(s.getState().calls.c1).toMatchObject({ kind: 'video', myDevices });
  });

  it('wakes nobody for a value equal to the held one', () => {
    const s = store();
    s.putCall(call('k'));
    const listener = vi.fn();
    s.subscribe(listener);
    s.putCall(call('k'));
    expect(listener).not.toHaveBeenCalled();
  });
});
