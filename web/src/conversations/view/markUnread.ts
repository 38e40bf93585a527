// Marking a conversation unread from a message on. The open views of that conversation hear of it
// before the request goes, so that none reads again what the user is marking, not even while the
// answer is on its way.
import { clientStore } from '../../core/store/clientStore';

/** `marker` is where the read marker is going; null when the request failed and it stays. */
type Listener = (conversationId: string, marker: number | null) => void;
const listeners = new Set<Listener>();

/** Calls `listener` at each mark-unread, and again when one fails; returns the way to stop. */
export function onMarkUnread(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function tell(conversationId: string, marker: number | null): void {
  for (const listener of [...listeners]) listener(conversationId, marker);
}

/** Moves the read marker back before `seq`; fails with the request's error. */
export async function markUnread(conversationId: string, seq: number): Promise<void> {
  tell(conversationId, seq - 1);
  try {
    await clientStore.markUnread(conversationId, seq);
  } catch (error) {
    tell(conversationId, null);
    throw error;
  }
}
