// The user's saved signatures, one list for the whole page: every screen starts from the last known
// list and asks again on mount. The list belongs to one user: a change of session empties it.
import { useCallback, useEffect, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { errorText } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import type { SignatureKind } from './signatureImage';
import { sessionGuard } from '../../frame/kit';

export interface SavedSignature {
  id: string;
  kind: SignatureKind;
  url: string;
  width: number | null;
  height: number | null;
  createdAt: string;
}

export const MAX_SAVED = 12;

let known: SavedSignature[] | null = null;
let knownFor = '';
const listeners = new Set<(list: SavedSignature[] | null) => void>();

function currentList(): SavedSignature[] | null {
  if (knownFor !== clientStore.getSessionIdentity()) {
    known = null;
    knownFor = clientStore.getSessionIdentity();
  }
  return known;
}

function publish(list: SavedSignature[] | null): void {
  known = list;
  for (const listener of listeners) listener(list);
}

export function toSavedSignature(value: unknown): SavedSignature | null {
  if (!value || typeof value !== 'object') return null;
  const s = value as Partial<SavedSignature>;
  if (typeof s.id !== 'string' || typeof s.url !== 'string') return null;
  return {
    id: s.id,
    kind: s.kind === 'initials' ? 'initials' : 'signature',
    url: s.url,
    width: typeof s.width === 'number' ? s.width : null,
    height: typeof s.height === 'number' ? s.height : null,
    createdAt: typeof s.createdAt === 'string' ? s.createdAt : '',
  };
}

/** The saved signatures (null until the first answer), with `add` (put first) and `remove`. */
export function useSignatures(): { list: SavedSignature[] | null; add: (s: SavedSignature) => void; remove: (id: string) => void } {
  const [list, setList] = useState<SavedSignature[] | null>(currentList);
  useEffect(() => {
    listeners.add(setList);
    const sameSession = sessionGuard();
    const unsubscribe = clientStore.subscribe(() => {
      if (!sameSession() && knownFor !== clientStore.getSessionIdentity()) publish(currentList());
    });
    let live = true;
    clientStore.listSignatures().then(
      (answer) => {
        if (!live || !sameSession()) return;
        publish(answer.map(toSavedSignature).filter((s): s is SavedSignature => s !== null));
      },
      (error: unknown) => {
        if (!live || !sameSession()) return;
        showToast(errorText(error));
        publish(currentList() ?? []);
      },
    );
    return () => {
      live = false;
      unsubscribe();
      listeners.delete(setList);
    };
  }, []);
  const add = useCallback((s: SavedSignature) => publish([s, ...(currentList() ?? []).filter((o) => o.id !== s.id)]), []);
  const remove = useCallback((id: string) => publish((currentList() ?? []).filter((s) => s.id !== id)), []);
  return { list, add, remove };
}
