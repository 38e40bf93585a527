// Private media as blob addresses: fetched once with the user's credentials, shared by every holder,
// and revoked once unheld and over the limits, at a privacy change of their chat, or at a change of user.
import { useEffect, useState } from 'react';
import type { Attachment } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { parseWaPath, waScopeMatches, type WaPrivacyEvent } from '../core/waScope';
import { errorTextOr, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';

const MAX_BYTES = 67_108_864;
const MAX_ENTRIES = 64;
const DOWNLOAD_HOLD_MS = 30_000;

interface Entry {
  path: string;
  promise: Promise<string>;
  url: string | null;
  bytes: number;
  refs: number;
}

export interface BlobHold {
  url: Promise<string>;
  release: () => void;
}

/** Map order is kept as least recently used first: every acquire and release moves the entry last. */
const entries = new Map<string, Entry>();
let watching = false;
let session = '';

function keyOf(path: string): string {
  return `${clientStore.getWaPathPrivacyIdentity(path)}:${path}`;
}

function drop(key: string, entry: Entry): void {
  entries.delete(key);
  if (entry.url) URL.revokeObjectURL(entry.url);
}

function emptyOnNewSession(): void {
  const current = clientStore.getSessionIdentity();
  if (current === session) return;
  session = current;
  for (const [key, entry] of [...entries]) drop(key, entry);
}

function onPrivacy(event: WaPrivacyEvent): void {
  for (const [key, entry] of [...entries]) {
    const chat = parseWaPath(entry.path);
    if (chat && waScopeMatches(event, chat)) drop(key, entry);
  }
}

function watch(): void {
  if (watching) return;
  watching = true;
  session = clientStore.getSessionIdentity();
  clientStore.subscribe(emptyOnNewSession);
  clientStore.subscribeWaPrivacy(onPrivacy);
}

function touch(key: string, entry: Entry): void {
  entries.delete(key);
  entries.set(key, entry);
}

function evict(): void {
  let total = 0;
  for (const entry of entries.values()) total += entry.bytes;
  for (const [key, entry] of [...entries]) {
    if (total <= MAX_BYTES && entries.size <= MAX_ENTRIES) return;
    if (entry.refs > 0 || !entry.url) continue;
    total -= entry.bytes;
    drop(key, entry);
  }
}

function start(key: string, path: string): Entry {
  const entry: Entry = { path, promise: Promise.resolve(''), url: null, bytes: 0, refs: 0 };
  entry.promise = clientStore.fetchBlob(path).then(
    (blob) => {
      if (keyOf(path) !== key || entries.get(key) !== entry) throw new Error('Private media is no longer available');
      entry.url = URL.createObjectURL(blob);
      entry.bytes = blob.size;
      setTimeout(evict, 0);
      return entry.url;
    },
    (error: unknown) => {
      if (entries.get(key) === entry) entries.delete(key);
      throw error;
    },
  );
  entries.set(key, entry);
  return entry;
}

/** Holds the blob address of a private media path until released. */
export function acquireBlob(path: string): BlobHold {
  watch();
  emptyOnNewSession();
  const key = keyOf(path);
  const entry = entries.get(key) ?? start(key, path);
  touch(key, entry);
  entry.refs += 1;
  let held = true;
  return {
    url: entry.promise,
    release: () => {
      if (!held) return;
      held = false;
      entry.refs -= 1;
      if (entries.get(key) === entry) touch(key, entry);
      evict();
    },
  };
}

interface Held {
  path: string;
  identity: string;
  url: string;
}

/** The blob address of a path while the component is mounted, and only while it may still be shown. */
export function useBlobUrl(path: string | null): { url: string | null; failed: boolean } {
  const identity = useClientStore(() => (path ? clientStore.getWaPathPrivacyIdentity(path) : ''));
  const [held, setHeld] = useState<Held | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    setHeld(null);
    setFailed(false);
    if (!path) return;
    const hold = acquireBlob(path);
    let live = true;
    hold.url.then(
      (url) => live && setHeld({ path, identity, url }),
      () => live && setFailed(true),
    );
    return () => {
      live = false;
      hold.release();
    };
  }, [path, identity]);
  const chat = path ? parseWaPath(path) : null;
  const shown = held && held.path === path && held.identity === identity && (!chat || clientStore.isWaChatVisible(chat.accountId, chat.jid));
  return { url: shown ? held.url : null, failed };
}

/** Saves a link's target under a name through a temporary link. */
export function saveLink(url: string, name: string, rel?: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  if (rel) link.rel = rel;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
}

export const failureText = (error: unknown): string => errorTextOr(error, translate('att.unavailable'));

/** Saves an attachment under its name. */
export async function downloadAttachment(a: Attachment): Promise<void> {
  if (!a.url) {
    showToast(translate('att.unavailable'));
    return;
  }
  const hold = acquireBlob(a.url);
  try {
    const url = await hold.url;
    setTimeout(hold.release, DOWNLOAD_HOLD_MS);
    saveLink(url, a.name);
  } catch (error) {
    hold.release();
    showToast(failureText(error));
  }
}
