// The user's saved and seen marks on links, kept once for the page with the number of saved links not
// yet seen. It belongs to one signed-in user: a change of session empties it and the next reader loads
// the new user's marks.
import { useSyncExternalStore } from 'react';
import type { LinkRecord } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';

export interface LinkMarks {
  savedAt: string | null;
  seenAt: string | null;
}

type Answer = Pick<LinkRecord, 'id'> & Partial<LinkMarks>;

const noMarks: LinkMarks = { savedAt: null, seenAt: null };

let marks = new Map<string, LinkMarks>();
let pending = 0;
let session: string | null = null;
let loading: Promise<void> | null = null;
let loaded = false;
const listeners = new Set<() => void>();
let watching = false;

const isPending = (m: LinkMarks | undefined) => Boolean(m?.savedAt && !m.seenAt);

function changed(): void {
  for (const listener of [...listeners]) listener();
}

/** Empties the cache when the signed-in user is not the one it was filled for. */
function followSession(): void {
  const current = clientStore.getSessionIdentity();
  if (current === session) return;
  session = current;
  marks = new Map();
  pending = 0;
  loading = null;
  loaded = false;
  changed();
  if (listeners.size > 0) load();
}

function load(): void {
  if (loaded || loading || !clientStore.getState().data) return;
  const identity = session;
  loading = clientStore.listSavedLinks('all').then(
    (answer) => {
      if (identity !== clientStore.getSessionIdentity()) return;
      for (const link of answer.links as Answer[]) marks.set(link.id, { savedAt: link.savedAt ?? null, seenAt: link.seenAt ?? null });
      pending = Math.max(0, answer.pending);
      loaded = true;
      changed();
    },
    () => {
      // A later reader tries again.
      if (identity === clientStore.getSessionIdentity()) loading = null;
    },
  );
}

function subscribe(listener: () => void): () => void {
  if (!watching) {
    watching = true;
    session = clientStore.getSessionIdentity();
    clientStore.subscribe(followSession);
  }
  followSession();
  listeners.add(listener);
  load();
  return () => listeners.delete(listener);
}

/** Takes in the marks of a link the service answered with; the pending count follows the change. */
export function noteLinkState(link: Answer): void {
  followSession();
  const before = marks.get(link.id);
  const next = { savedAt: link.savedAt ?? null, seenAt: link.seenAt ?? null };
  if (isPending(next) && !isPending(before)) pending += 1;
  else if (!isPending(next) && isPending(before)) pending = Math.max(0, pending - 1);
  marks.set(link.id, next);
  changed();
}

export function useSavedLinkState(linkId: string | null | undefined): LinkMarks {
  return useSyncExternalStore(subscribe, () => (linkId ? (marks.get(linkId) ?? noMarks) : noMarks));
}

export function usePendingSavedCount(): number {
  return useSyncExternalStore(subscribe, () => pending);
}

/** Saves (as unseen) or unsaves a link, with a toast either way; null when refused. */
export async function toggleSavedLink(linkId: string, save: boolean): Promise<Answer | null> {
  try {
    const answer = (await clientStore.setLinkState(linkId, save ? { saved: true, seen: false } : { saved: false })) as Answer;
    noteLinkState(answer);
    if (save) showToast(translate('link.savedToast'), { label: translate('link.openSaved'), run: () => navigate('/ver-despues') });
    else showToast(translate('link.unsavedToast'));
    return answer;
  } catch (error) {
    showToast(errorText(error));
    return null;
  }
}

/** Marks a link seen as it is opened, once; a refusal changes nothing the user would notice. */
export function markLinkSeen(linkId: string | null | undefined): void {
  if (!linkId || marks.get(linkId)?.seenAt) return;
  clientStore.setLinkState(linkId, { seen: true }).then((answer) => noteLinkState(answer as Answer), () => undefined);
}
