import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { acquireBlob } from './blobCache';

let session = 's1';
let made = 0;
const revoked: string[] = [];

beforeEach(() => {
  vi.spyOn(clientStore, 'getSessionIdentity').mockImplementation(() => session);
  vi.spyOn(clientStore, 'getWaPathPrivacyIdentity').mockImplementation(() => session);
  vi.spyOn(URL, 'createObjectURL').mockImplementation(() => `blob:${(made += 1)}`);
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => void revoked.push(url));
  // The first acquire under a new user empties what the previous test left.
  vi.spyOn(clientStore, 'fetchBlob').mockRejectedValue(new Error('warm'));
  acquireBlob('/m/warm').url.catch(() => {});
  revoked.length = 0;
});

afterEach(() => {
  vi.restoreAllMocks();
  // Each test starts with another user, so nothing cached before leaks into it.
  session = `s${Math.random()}`;
  revoked.length = 0;
});

// The cache counts a blob by its size alone: a blob that says it holds 40 MiB spares the test making one.
const blobOf = (bytes: number) => Object.defineProperty(new Blob([]), 'size', { value: bytes });

function serve(bytes = 10) {
  return vi.spyOn(clientStore, 'fetchBlob').mockClear().mockImplementation(async () => blobOf(bytes));
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('blob cache', () => {
  it('shares one fetch among holders and keeps the blob after the last release', async () => {
    const fetch = serve();
    const a = acquireBlob('/api/v1/media/x');
    const b = acquireBlob('/api/v1/media/x');
    expect(await a.url).toBe(await b.url);
    a.release();
    a.release();
    b.release();
    await settle();
    const c = acquireBlob('/api/v1/media/x');
    expect(await c.url).toBe(await a.url);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(revoked).toEqual([]);
    c.release();
  });

  it('evicts only unheld entries, least recently used first, beyond 64', async () => {
    const fetch = serve();
    const held = acquireBlob('/m/held');
    const heldUrl = await held.url;
    const first = acquireBlob('/m/0');
    const firstUrl = await first.url;
    first.release();
    for (let i = 1; i <= 63; i += 1) {
      const hold = acquireBlob(`/m/${i}`);
      await hold.url;
      hold.release();
    }
    await settle();
    expect(revoked).toEqual([firstUrl]);
    expect(revoked).not.toContain(heldUrl);
    await acquireBlob('/m/0').url;
    expect(fetch).toHaveBeenCalledTimes(66);
    held.release();
  });

  it('evicts unheld blobs once the bytes pass 64 MiB', async () => {
    serve(40 * 1024 * 1024);
    const a = acquireBlob('/m/a');
    const aUrl = await a.url;
    a.release();
    const b = acquireBlob('/m/b');
    await b.url;
    await settle();
    expect(revoked).toEqual([aUrl]);
    b.release();
  });

  it('fails a fetch overtaken by a change of identity, and fetches anew for another user', async () => {
    let resolve: (blob: Blob) => void = () => {};
    vi.spyOn(clientStore, 'fetchBlob').mockImplementation(() => new Promise((r) => (resolve = r)));
    const hold = acquireBlob('/m/x');
    session = 'other';
    resolve(new Blob(['x']));
    await expect(hold.url).rejects.toThrow('Private media is no longer available');
    const fetch = serve();
    const again = acquireBlob('/m/x');
    await again.url;
    expect(fetch).toHaveBeenCalledTimes(1);
    again.release();
  });

  it('empties itself when the user changes, held or not', async () => {
    serve();
    const hold = acquireBlob('/m/x');
    const url = await hold.url;
    session = 'next';
    acquireBlob('/m/y').release();
    expect(revoked).toContain(url);
    hold.release();
  });

  it('forgets a failed fetch so that the next holder tries again', async () => {
    const fetch = vi.spyOn(clientStore, 'fetchBlob').mockClear().mockRejectedValueOnce(new Error('down'));
    await expect(acquireBlob('/m/x').url).rejects.toThrow('down');
    fetch.mockResolvedValueOnce(new Blob(['x']));
    await expect(acquireBlob('/m/x').url).resolves.toMatch(/^blob:/);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('drops the media of a chat at its privacy event, held or not', async () => {
    let privacy: (event: { type: 'wa.privacy'; accountId: string; jids: string[] }) => void = () => {};
    // A fresh module, so that it subscribes to the privacy events of the spy below.
    vi.resetModules();
    const { clientStore: store } = await import('../core/store/clientStore');
    for (const name of ['getSessionIdentity', 'getWaPathPrivacyIdentity'] as const) vi.spyOn(store, name).mockImplementation(() => session);
    vi.spyOn(store, 'subscribeWaPrivacy').mockImplementation((listener) => {
      privacy = listener;
      return () => {};
    });
    vi.spyOn(store, 'fetchBlob').mockImplementation(async () => new Blob(['x']));
    const fresh = await import('./blobCache');
    const wa = fresh.acquireBlob('/api/v1/whatsapp/media/acc1/123@s.whatsapp.net/m1');
    const other = fresh.acquireBlob('/api/v1/media/att1');
    const waUrl = await wa.url;
    await other.url;
    privacy({ type: 'wa.privacy', accountId: 'acc1', jids: ['123@s.whatsapp.net'] });
    expect(revoked).toEqual([waUrl]);
  });
});
