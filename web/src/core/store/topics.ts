// Topics of conversations, as answers and events bring them.
import type { Topic } from '../entities';
import { IssuesLayer } from './issues';

export abstract class TopicsLayer extends IssuesLayer {
  /** The conversation's topic list is replaced as a whole. */
  putTopics(conversationId: string, topics: Topic[]): void {
    this.set({ topics: { ...this.state.topics, [conversationId]: topics } });
  }
}
