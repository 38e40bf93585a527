import { pageStorage } from '../core/platform';
import type { ClientStore } from '../core/store/clientStore';
import { dropOtherUserAttempts } from './meetingAttempts';
import { dropOtherUserProof } from './providerProof';

/**
 * Provider proofs and pending meeting attempts of another user (or of anybody, once signed out) must
 * not outlive a change of user on this browser. Returns the unsubscribe.
 */
export function installProviderRecordPruning(store: Pick<ClientStore, 'getState' | 'subscribe'>): () => void {
  return store.subscribe(() => {
    const { status, data } = store.getState();
    const userId = status === 'anonymous' ? null : data?.me.id;
    if (userId === undefined) return;
    try {
      const session = pageStorage('sessionStorage');
      if (session) dropOtherUserProof(session, userId);
    } catch {
      // Storage denied: nothing to clean.
    }
    try {
      const local = pageStorage('localStorage');
      if (local) dropOtherUserAttempts(local, userId);
    } catch {
      // Storage denied: nothing to clean.
    }
  });
}
