import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { cachedPlayUrl } from './playUrl';

let session = 's1';
let asked = 0;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-15T10:00:00Z') });
  vi.spyOn(clientStore, 'getSessionIdentity').mockImplementation(() => session);
  asked = 0;
  vi.spyOn(clientStore, 'videoPlayUrl').mockImplementation(async () => ({ url: `/play/${(asked += 1)}`, expiresIn: 600 }));
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  session = `s${Math.random()}`;
});

describe('play addresses', () => {
  it('shares one request and keeps the answer until five minutes before it expires', async () => {
    const [a, b] = await Promise.all([cachedPlayUrl('v1'), cachedPlayUrl('v1')]);
    expect([a, b, asked]).toEqual(['/play/1', '/play/1', 1]);
    vi.setSystemTime(Date.now() + 299_000);
    expect(await cachedPlayUrl('v1')).toBe('/play/1');
    vi.setSystemTime(Date.now() + 1_000);
    expect(await cachedPlayUrl('v1')).toBe('/play/2');
  });

  it('asks anew when told to refresh, and for another user', async () => {
    await cachedPlayUrl('v1');
    expect(await cachedPlayUrl('v1', true)).toBe('/play/2');
    expect(await cachedPlayUrl('v1')).toBe('/play/2');
    session = 'other';
    expect(await cachedPlayUrl('v1')).toBe('/play/3');
  });

  it('keeps no failure: the next play asks again', async () => {
    vi.mocked(clientStore.videoPlayUrl).mockRejectedValueOnce(new Error('gone'));
    await expect(cachedPlayUrl('v1')).rejects.toThrow('gone');
    expect(await cachedPlayUrl('v1')).toBe('/play/1');
  });
});
