// What the page keeps on this device for whoever uses it next. Everything else the client writes to
// the page's storage (local and session storage, IndexedDB, Cache Storage) belongs to the signed-in
// user and goes when they sign out from the menu; this list is the one place that says otherwise.
import { pageStorage } from './platform';

/**
 * The only keys that outlive a sign-out the user asks for: how the device looks, sounds and is laid
 * out, and the device's own id. None of them names a person, a conversation or anything said.
 */
export const DEVICE_WIDE_KEYS: readonly string[] = [
  'tolmur:theme',
  'tolmur:accent',
  'brondix:lang',
  'tolmur:sound',
  'tolmur:conv-zoom',
  'tolmur:provider-sidebar-width:v1',
  'tolmur:pane-tints-auto',
  'tolmur:call-dock-pos',
  'tolmur:notifyAskLater',
  'brondix:emoji-skin',
  // Whether this browser's last session was issued or ended: it names nobody.
  'tolmur:session',
  // In the IndexedDB store, whose other entries are the users' own, under `u:<userId>:`, and go with
  // them ("cache:lastUser" with the user it names).
  'device:id',
  'sso:verifier',
];

export const isDeviceWide = (key: string): boolean => DEVICE_WIDE_KEYS.includes(key);

/** Removes the keys of one of the page's storages that `drop` picks. */
export function removeStorageKeys(name: 'localStorage' | 'sessionStorage', drop: (key: string) => boolean): void {
  const storage = pageStorage(name);
  if (!storage) return;
  try {
    const keys: string[] = [];
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key !== null && drop(key)) keys.push(key);
    }
    for (const key of keys) storage.removeItem(key);
  } catch {
    // A storage that refuses access holds nothing we could remove.
  }
}

/** Removes from local and session storage and Cache Storage every entry that is not device-wide. */
export async function sweepUserStorage(): Promise<void> {
  const userKey = (key: string) => !isDeviceWide(key);
  removeStorageKeys('localStorage', userKey);
  removeStorageKeys('sessionStorage', userKey);
  try {
    if (typeof caches === 'undefined') return;
    for (const name of await caches.keys()) await caches.delete(name);
  } catch {
    // Cache Storage refused (an insecure page, a private window): it holds nothing of ours.
  }
}

