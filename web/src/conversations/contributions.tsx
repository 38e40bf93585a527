// What the conversation feature shows on the other features' screens. The topic pieces come with
// their own module, fetched once the page has started, so that the first load does not carry them.
import { lazy } from 'react';
import { clientStore } from '../core/store/clientStore';
import { embeddedConversation, reminderDialog, taskMenuEntries, taskMenuPlace, taskTopicTag } from '../frame/extensions';

type TopicPieces = typeof import('./topics/issueTopics');
let topicPieces: TopicPieces | null = null;
const loadTopicPieces = () => import('./topics/issueTopics').then((pieces) => (topicPieces = pieces));

export function installConversationContributions(): void {
  taskTopicTag.fill(lazy(() => loadTopicPieces().then((pieces) => ({ default: pieces.IssueTopicTag }))));
  taskMenuEntries.add({
    id: 'conversations.topic',
    order: taskMenuPlace.topic,
    when: ({ task }) => !!task.conversationId,
    // The entry lists the conversation's topics, which only a topic piece loads into the store.
    item: ({ task }) => topicPieces?.issueTopicMenu(task.id, task.topicId, clientStore.getState().topics[task.conversationId ?? ''] ?? []) ?? null,
  });
  embeddedConversation.fill(() => import('./view/ConversationScreen').then((m) => m.conversationScreenModule.ConversationScreen));
  reminderDialog.fill(() => import('./schedule/reminders').then((m) => m.ReminderDialog));
  void loadTopicPieces();
}
