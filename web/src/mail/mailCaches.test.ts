import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { cachedMailList, getMailCached, InsertionCache, liveMailHtmlCached, storeMailList } from './mailCaches';

describe('InsertionCache', () => {
  it('drops the oldest inserted entry on the one past its limit, not on a replacement', () => {
    const cache = new InsertionCache<number>(3);
    cache.set('a', 1);
    cache.set('b', 2);
    cache.set('c', 3);
    cache.set('a', 10);
    expect(cache.size).toBe(3);
    cache.set('d', 4);
    expect([cache.get('a'), cache.get('b'), cache.get('c'), cache.get('d')]).toEqual([undefined, 2, 3, 4]);
  });
});

describe('the mail caches', () => {
  let identity = '1:ana';
  beforeEach(() => {
    identity = `${Math.random()}:ana`;
    vi.spyOn(clientStore, 'getSessionIdentity').mockImplementation(() => identity);
  });
  afterEach(() => vi.restoreAllMocks());

  it('holds 30 lists and hands out one detail promise per message', async () => {
    for (let i = 0; i < 31; i++) storeMailList(`q${i}`, { items: [], next: null, at: i });
    expect(cachedMailList('q0')).toBeUndefined();
    expect(cachedMailList('q30')?.at).toBe(30);
    const getMail = vi.spyOn(clientStore, 'getMail').mockResolvedValue({ id: 'm1' });
    const first = getMailCached('google', 'm1');
    expect(getMailCached('google', 'm1')).toBe(first);
    getMailCached('microsoft', 'm1');
    expect(getMail.mock.calls).toEqual([['google', 'm1'], ['microsoft', 'm1']]);
  });

  it('asks again after a failure', async () => {
    const html = vi.spyOn(clientStore, 'liveMailHtml').mockRejectedValueOnce(new Error('red')).mockResolvedValue({ html: '<p>x</p>' });
    await expect(liveMailHtmlCached('google', 'm2')).rejects.toThrow('red');
    await expect(liveMailHtmlCached('google', 'm2')).resolves.toBe('<p>x</p>');
    await liveMailHtmlCached('google', 'm2');
    expect(html).toHaveBeenCalledTimes(2);
  });

  it('forgets every cache when another session is signed in', async () => {
    const getMail = vi.spyOn(clientStore, 'getMail').mockResolvedValue({ id: 'm3' });
    const html = vi.spyOn(clientStore, 'liveMailHtml').mockResolvedValue({ html: '<p>a</p>' });
    storeMailList('inbox', { items: [], next: 'c50', at: 1 });
    await getMailCached('google', 'm3');
    await liveMailHtmlCached('google', 'm3');
    identity = '2:bruno';
    expect(cachedMailList('inbox')).toBeUndefined();
    await getMailCached('google', 'm3');
    await liveMailHtmlCached('google', 'm3');
    expect([getMail.mock.calls.length, html.mock.calls.length]).toEqual([2, 2]);
  });
});
