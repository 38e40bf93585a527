// The shared mails a screen shows, read from the store, and their HTML, fetched once per mail for the
// page's life and forgotten when the session changes (another user never sees the cached text).
import { useEffect, useState } from 'react';
import type { SharedMail } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { sessionGuard } from '../frame/kit';

/** Loads under way by mail id: a card that mounts again while its batch is out joins it. */
let loading = { identity: '', byId: new Map<string, Promise<SharedMail>>() };

function loadOnce(id: string): Promise<SharedMail> {
  const identity = clientStore.getSessionIdentity();
  if (loading.identity !== identity) loading = { identity, byId: new Map() };
  const own = loading;
  const held = own.byId.get(id);
  if (held) return held;
  const asked = clientStore.loadSharedMail(id);
  own.byId.set(id, asked);
  const done = () => {
    if (own.byId.get(id) === asked) own.byId.delete(id);
  };
  asked.then(done, done);
  return asked;
}

/** The stored shared mail; when absent it is asked for through the store's batches, once per id. */
export function useSharedMail(id: string): { email: SharedMail | undefined; missing: boolean } {
  const email = useClientStore((s) => s.mails[id]);
  const [missingId, setMissingId] = useState<string | null>(null);
  const known = email !== undefined;
  useEffect(() => {
    if (known) return;
    const sameSession = sessionGuard();
    loadOnce(id).catch(() => {
      if (sameSession()) setMissingId(id);
    });
    return sameSession.end;
    // A card never asks again on its own once it knew the answer: only a new id asks.
  }, [id]);
  return { email, missing: !known && missingId === id };
}

interface HtmlCache {
  identity: string;
  held: Map<string, string | null>;
  asked: Map<string, Promise<string | null>>;
}

let cache: HtmlCache = { identity: '', held: new Map(), asked: new Map() };

function currentCache(): HtmlCache {
  const identity = clientStore.getSessionIdentity();
  if (cache.identity !== identity) cache = { identity, held: new Map(), asked: new Map() };
  return cache;
}

/** The mail's HTML, asked once per mail; null when it has none or it could not be read. */
export function sharedMailHtml(id: string): Promise<string | null> {
  const own = currentCache();
  const asked = own.asked.get(id);
  if (asked) return asked;
  const promise = clientStore.mailHtml(id).then(
    (answer) => (typeof answer?.html === 'string' && answer.html.trim() ? answer.html : null),
    () => null,
  );
  own.asked.set(id, promise);
  void promise.then((html) => {
    if (cache === own) own.held.set(id, html);
  });
  return promise;
}

/** The HTML while enabled: undefined until known, null when unavailable. */
export function useSharedMailHtml(id: string, enabled: boolean): string | null | undefined {
  const [loaded, setLoaded] = useState<{ id: string; html: string | null } | null>(null);
  const held = currentCache().held;
  useEffect(() => {
    if (!enabled || held.has(id)) return;
    let live = true;
    void sharedMailHtml(id).then((html) => {
      if (live) setLoaded({ id, html });
    });
    return () => {
      live = false;
    };
  }, [id, enabled, held]);
  if (held.has(id)) return held.get(id);
  return loaded?.id === id ? loaded.html : undefined;
}
