// Where the refresh token lives: the desktop shell's credential store, local storage inside a mobile
// shell, and nowhere on the web (the service's cookies carry the session there). Never fails.
import type { Platform } from './entities';
import type { ShellBridge } from './shellBridge';

export interface RefreshTokenStore {
  get(): Promise<string | null>;
  /** A token to keep, or null (or empty) to delete it. */
  set(token: string | null): Promise<void>;
}

export function shellRefreshTokenStore(bridge: ShellBridge): RefreshTokenStore {
  return {
    async get() {
      try {
        const value = await bridge.invoke<unknown>('secret_get');
        return typeof value === 'string' && value ? value : null;
      } catch {
        return null;
      }
    },
    async set(token) {
      try {
        await bridge.invoke('secret_set', { value: token ? token : null });
      } catch {
        // The previous token stays in place; the user signs in again if it is stale.
      }
    },
  };
}

const LOCAL_KEY = 'brondix:rt';

export function localRefreshTokenStore(storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>): RefreshTokenStore {
  return {
    async get() {
      try {
        return storage.getItem(LOCAL_KEY) || null;
      } catch {
        return null;
      }
    },
    async set(token) {
      try {
        if (token) storage.setItem(LOCAL_KEY, token);
        else storage.removeItem(LOCAL_KEY);
      } catch {
        // Storage full or denied: the previous token stays.
      }
    },
  };
}

/** The store for a platform; none on the web. */
export function refreshTokenStoreFor(
  platform: Platform,
  bridge: ShellBridge | null,
  storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'> | undefined,
): RefreshTokenStore | undefined {
  if (platform === 'web') return undefined;
  if ((platform === 'windows' || platform === 'macos') && bridge) return shellRefreshTokenStore(bridge);
  return storage ? localRefreshTokenStore(storage) : undefined;
}
