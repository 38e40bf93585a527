// A conversation's topics as the conversation view needs them: the store's list, whether it can be
// relied on yet, and the ids of the active ones before a jump picks the filter.
import { useEffect, useState } from 'react';
import type { Message, Topic } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';

const noTopics: Topic[] = [];

/** Topics that are not archived. */
export function activeTopics(list: readonly Topic[]): Topic[] {
  return list.filter((t) => !t.archivedAt);
}

/** The topics the messages themselves name, which stand in for the active ones until the list is there. */
export function carriedTopicIds(messages: readonly Message[]): Set<string> {
  const ids = new Set<string>();
  for (const m of messages) if (m.topicId) ids.add(m.topicId);
  return ids;
}

/** The store's topics of the conversation, loaded whenever the id changes; ready once held or failed. */
export function useTopics(conversationId: string): { list: Topic[]; ready: boolean } {
  const held = useClientStore((s) => s.topics[conversationId]);
  const [failedFor, setFailedFor] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    clientStore.loadTopics(conversationId).catch(() => {
      if (current) setFailedFor(conversationId);
    });
    return () => {
      current = false;
    };
  }, [conversationId]);
  return { list: held ?? noTopics, ready: held !== undefined || failedFor === conversationId };
}

/** The ids of the conversation's active topics, loading them first when the store has none. */
export async function topicIdSet(conversationId: string): Promise<Set<string>> {
  let list = clientStore.getState().topics[conversationId];
  if (!list) {
    try {
      list = await clientStore.loadTopics(conversationId);
    } catch {
      list = [];
    }
  }
  return new Set(activeTopics(list).map((t) => t.id));
}
