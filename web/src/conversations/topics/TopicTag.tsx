// The topic tag on a message: its colour, icon and name, and who set it.
import type { Bootstrap, Message, Topic } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { personById } from '../../frame/kit';
import { setTopicFromMenu } from './topicMenus';
import { topicColorClass } from './topicRules';
import './topics.css';

export interface TopicTagProps {
  topic: Topic;
  /** Makes the tag a button. */
  onClick?: (anchor: HTMLElement) => void;
  /** Who set the topic. */
  by?: string;
}

export function TopicTag({ topic, onClick, by }: TopicTagProps) {
  const className = `topic-tag ${topicColorClass(topic)}`;
  const inner = (
    <>
      <span aria-hidden="true">{topic.archivedAt ? '🗄' : (topic.icon ?? '#')}</span>
      <span>{topic.name}</span>
    </>
  );
  return (
    <span className="topic-tag-line small">
      {onClick ? (
        <button type="button" className={className} title={translate('topic.set')} onClick={(event) => onClick(event.currentTarget)}>
          {inner}
        </button>
      ) : (
        <span className={className}>{inner}</span>
      )}
      {by ? <span className="muted">{`· ${by}`}</span> : null}
    </span>
  );
}

const noTopics: readonly Topic[] = [];

/** A message's tag from the store's topics of its conversation; nothing when the topic is not among them. */
export function MessageTopicTag({ m, data, canEdit }: { m: Message; data: Bootstrap; canEdit: boolean }) {
  const topics = useClientStore((s) => s.topics[m.conversationId]) ?? noTopics;
  const topic = m.topicId ? topics.find((t) => t.id === m.topicId) : undefined;
  if (!topic) return null;
  return <TopicTag topic={topic} by={personById(data, m.topicBy)?.name} onClick={canEdit ? (anchor) => setTopicFromMenu(anchor, m, topics) : undefined} />;
}
