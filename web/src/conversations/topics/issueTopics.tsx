// A task's topic: its tag on task rows and cards, the entry of the task menu that sets it, and the
// conversation's topics loaded once for them.
import { useEffect } from 'react';
import type { Topic } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast, type MenuItem } from '../../frame/overlays';
import { topicChoices } from './topicMenus';
import { TopicTag } from './TopicTag';
import { byPosition } from './topicRules';

const UNTAG_UNDO_MS = 4500;
const noTopics: readonly Topic[] = [];
// Conversations whose topics this page has asked for; a failed load leaves so that a later render asks again.
const asked = new Set<string>();

/** The conversation's topics, loaded at most once per page while the store holds none. */
export function useTopicsOnce(conversationId: string | null | undefined): readonly Topic[] {
  const held = useClientStore((s) => (conversationId ? s.topics[conversationId] : undefined));
  useEffect(() => {
    if (!conversationId || held || asked.has(conversationId)) return;
    asked.add(conversationId);
    clientStore.loadTopics(conversationId).catch(() => asked.delete(conversationId));
  }, [conversationId, held]);
  return held ?? noTopics;
}

const setIssueTopic = (issueId: string, topicId: string | null) => clientStore.updateIssue(issueId, { topicId });
const toastFailure = (failure: unknown) => showToast(errorText(failure));

/** The topic entry of the task menu, or null when the conversation has no active topic. */
export function issueTopicMenu(issueId: string, currentTopicId: string | null | undefined, topics: readonly Topic[]): MenuItem | null {
  const active = byPosition(topics);
  if (active.length === 0) return null;
  const choose = (topicId: string | null) => void setIssueTopic(issueId, topicId).catch(toastFailure);
  return { label: translate('topic.set'), icon: '🏷', items: topicChoices(currentTopicId, active, choose) };
}

export interface IssueTopicTagProps {
  issueId: string;
  conversationId: string | null | undefined;
  topicId: string | null | undefined;
  /** Offers "×", which clears the topic without opening the task. */
  canEdit: boolean;
}

export function IssueTopicTag({ issueId, conversationId, topicId, canEdit }: IssueTopicTagProps) {
  const topics = useTopicsOnce(topicId ? conversationId : null);
  const topic = topicId ? topics.find((t) => t.id === topicId) : undefined;
  if (!topic) return null;
  const clear = async () => {
    try {
      await setIssueTopic(issueId, null);
      showToast(translate('topic.untaggedTask'), { label: translate('issue.undo'), run: () => void setIssueTopic(issueId, topic.id).catch(toastFailure) }, UNTAG_UNDO_MS);
    } catch (failure) {
      toastFailure(failure);
    }
  };
  return (
    <span className="issue-topic">
      <TopicTag topic={topic} />
      {canEdit ? (
        <button
          type="button"
          className="icon-btn issue-topic-clear"
          aria-label={translate('topic.none')}
          title={translate('topic.none')}
          onClick={(event) => {
            event.stopPropagation();
            void clear();
          }}
          onKeyDown={(event) => event.stopPropagation()}
        >
          ×
        </button>
      ) : null}
    </span>
  );
}
