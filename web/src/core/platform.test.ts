import { describe, expect, it } from 'vitest';
import { browserLanguageOf, detectPlatform, deviceNameFor, type PlatformEnvironment } from './platform';
import { localRefreshTokenStore, refreshTokenStoreFor } from './refreshTokenStore';
import { createShellStandIn } from './testing/shellStandIn';

const WINDOWS_UA = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/605.1.15';
const MAC_UA = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15';
const LINUX_UA = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)';
const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14) Mobile Safari/537.36';

describe('platform and device names', () => {
  it.each<[string, PlatformEnvironment, string, string[], string]>([
    ['no bridge', { hasShellBridge: false, userAgent: LINUX_UA }, 'web', ['en-US'], 'Browser'],
    ['no bridge, Spanish browser', { hasShellBridge: false, userAgent: LINUX_UA }, 'web', ['es-CO'], 'Navegador'],
    ['no bridge, phone browser', { hasShellBridge: false, userAgent: PHONE_UA }, 'web', ['es'], 'Navegador móvil'],
    ['bridge and Windows', { hasShellBridge: true, userAgent: WINDOWS_UA }, 'windows', ['en'], 'tolmur for Windows'],
    ['bridge and a Mac', { hasShellBridge: true, userAgent: MAC_UA }, 'macos', ['es'], 'tolmur para Mac'],
    ['bridge and Linux stands in for Windows', { hasShellBridge: true, userAgent: LINUX_UA }, 'windows', ['es-MX'], 'tolmur para Windows'],
    ['German then Colombian Spanish', { hasShellBridge: true, userAgent: LINUX_UA }, 'windows', ['de', 'es-CO'], 'tolmur para Windows'],
    ['neither Spanish nor English', { hasShellBridge: false, userAgent: LINUX_UA }, 'web', ['de', 'fr'], 'Browser'],
    [
      'a mobile shell running natively on iOS',
      { hasShellBridge: true, userAgent: MAC_UA, mobileShell: { isNativePlatform: () => true, getPlatform: () => 'ios' } },
      'ios', ['en'], 'tolmur iPhone',
    ],
    [
      'a mobile shell running natively elsewhere',
      { hasShellBridge: false, userAgent: PHONE_UA, mobileShell: { isNativePlatform: () => true, getPlatform: () => 'android' } },
      'android', ['es'], 'tolmur Android',
    ],
    [
      'a mobile shell object that is not native',
      { hasShellBridge: false, userAgent: LINUX_UA, mobileShell: { isNativePlatform: () => false } },
      'web', ['en'], 'Browser',
    ],
  ])('%s', (_name, env, platform, languages, name) => {
    const detected = detectPlatform(env);
    expect(detected).toBe(platform);
    expect(deviceNameFor(detected, browserLanguageOf(languages), env.userAgent)).toBe(name);
  });

  it('names agents', () => {
    expect(deviceNameFor('agent', 'es', '')).toBe('Agente');
    expect(deviceNameFor('agent', 'en', '')).toBe('Agent');
  });
});

describe('refresh-token store', () => {
  it('has none on the web', () => {
    expect(refreshTokenStoreFor('web', createShellStandIn().bridge, localStorage)).toBeUndefined();
  });

  it('keeps the token through the shell inside the desktop shell', async () => {
    const shell = createShellStandIn({ secret: 'rt-1' });
    const store = refreshTokenStoreFor('windows', shell.bridge, localStorage)!;
    expect(await store.get()).toBe('rt-1');
    await store.set('rt-2');
    await store.set('');
    await store.set(null);
    expect(shell.calls).toEqual([
      { cmd: 'secret_get', args: {} },
      { cmd: 'secret_set', args: { value: 'rt-2' } },
      { cmd: 'secret_set', args: { value: null } },
      { cmd: 'secret_set', args: { value: null } },
    ]);
    expect(shell.secret).toBeNull();
    expect(localStorage.getItem('brondix:rt')).toBeNull();
  });

  it('absorbs the shell failures: a failed read is no token, a failed write leaves the old one', async () => {
    const shell = createShellStandIn({ secret: 'rt-1', failures: { secret_get: 'keyring locked', secret_set: 'keyring locked' } });
    const store = refreshTokenStoreFor('macos', shell.bridge, localStorage)!;
    await expect(store.get()).resolves.toBeNull();
    await expect(store.set('rt-2')).resolves.toBeUndefined();
    expect(shell.secret).toBe('rt-1');
  });

  it('answers an empty stored text as no token', async () => {
    const shell = createShellStandIn({ secret: '' });
    expect(await refreshTokenStoreFor('windows', shell.bridge, localStorage)!.get()).toBeNull();
  });

  it('uses local storage "brondix:rt" inside a mobile shell', async () => {
    localStorage.clear();
    const store = refreshTokenStoreFor('android', null, localStorage)!;
    await store.set('rt-m');
    expect(localStorage.getItem('brondix:rt')).toBe('rt-m');
    expect(await store.get()).toBe('rt-m');
    await store.set('');
    expect(localStorage.getItem('brondix:rt')).toBeNull();
    const broken = localRefreshTokenStore({
      getItem: () => { throw new Error('denied'); },
      setItem: () => { throw new Error('denied'); },
      removeItem: () => {},
    });
    await expect(broken.get()).resolves.toBeNull();
    await expect(broken.set('x')).resolves.toBeUndefined();
  });
});
