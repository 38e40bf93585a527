// System messages on the harness page as the conversation view renders them, each told whether it
// arrived while the user was looking: the notice cards and their effects without the view's filters.
import type { Message } from '../src/core/entities';
import { SystemMessage } from '../src/conversations/messages/SystemMessage';
import { mountWithHosts } from './mountWithHosts';

/** Mounts one row per message; answers the unmount. */
export function mountNoticeCards(messages: Message[], live: boolean, canPost = true): () => void {
  return mountWithHosts(
    'notice-cards',
    messages.map((m) => <SystemMessage key={m.id} m={m} highlight={false} onIssue={() => {}} canPost={canPost} live={live} />),
  );
}
