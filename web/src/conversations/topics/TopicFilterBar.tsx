// The row of topic flags under a conversation's head: the filter of its message list, and for those
// who can post the place to create, rename, recolour, archive, remove and reorder topics.
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { topicColors } from '../../core/contract/constants';
import type { Conversation, Topic } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { personById } from '../../frame/kit';
import { contextMenuProps, showToast, type MenuItem } from '../../frame/overlays';
import { allTopicsFilter, orderTopics } from '../view/messageList';
import { scrollIntoViewWithin } from '../view/scrollWithin';
import { openArchivedTopics, openTopicEditor } from './topicDialogs';
import { activeTopics } from './topics';
import { byPosition, droppedOrder, topicColorClass } from './topicRules';
import './topics.css';

const ARCHIVE_UNDO_MS = 5000;
const noCounts: ReadonlyMap<string, number> = new Map();

export interface TopicFilterBarProps {
  conv: Conversation;
  /** The conversation's topics, archived included. */
  list: readonly Topic[];
  /** null: "General" (messages without a topic), "__all", or a topic id. */
  filter: string | null;
  onFilter: (filter: string | null) => void;
  /** Messages per topic id, as a removal names them. */
  counts: ReadonlyMap<string, number>;
  /** Unread messages per topic id, "" for those without a topic. */
  unread?: ReadonlyMap<string, number>;
  /** Whether the user may post here: creating, the flag menus and dragging need it. */
  canPost: boolean;
}

function Unread({ n }: { n: number }) {
  if (n <= 0) return null;
  return (
    <span className="topic-unread" aria-label={translate('topic.unreadN', { n })}>
      {n}
    </span>
  );
}

export function TopicFilterBar({ conv, list, filter, onFilter, counts, unread = noCounts, canPost }: TopicFilterBarProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const barRef = useRef<HTMLDivElement>(null);
  // The dragged id is read by the very next dragover, which may come before a render would carry it.
  const dragged = useRef<string | null>(null);
  const [over, setOver] = useState<string | null>(null);
  const active = activeTopics(list);
  const archivedCount = list.length - active.length;
  const shown = orderTopics(list, unread);
  const hasTopics = active.length > 0;

  useEffect(() => {
    const bar = barRef.current;
    const selected = bar?.querySelector('[aria-selected="true"]');
    if (bar && selected) scrollIntoViewWithin(bar, selected, 'horizontal', 'center', 'smooth');
  }, [filter, active.length]);

  if (!hasTopics && archivedCount === 0 && !canPost) return null;

  const pick = (id: string) => onFilter(filter === id ? null : id);

  const archive = async (topic: Topic) => {
    if (filter === topic.id) onFilter(null);
    try {
      await clientStore.updateTopic(topic, { archived: true });
      showToast(translate('topic.archived', { name: topic.name }), {
        label: translate('issue.undo'),
        run: () => void clientStore.updateTopic(topic, { archived: false }).catch((failure: unknown) => showToast(errorText(failure))),
      }, ARCHIVE_UNDO_MS);
    } catch (failure) {
      showToast(errorText(failure));
    }
  };

  const remove = async (topic: Topic) => {
    const tagged = counts.get(topic.id) ?? 0;
    if (!window.confirm(translate(tagged === 1 ? 'topic.removeConfirmOne' : 'topic.removeConfirm', { name: topic.name, n: tagged }))) return;
    if (filter === topic.id) onFilter(null);
    try {
      await clientStore.deleteTopic(topic);
      showToast(translate('topic.removed', { name: topic.name }));
    } catch (failure) {
      showToast(errorText(failure));
    }
  };

  const recolor = (topic: Topic, color: string) => void clientStore.updateTopic(topic, { color }).catch((failure: unknown) => showToast(errorText(failure)));

  const menuOf = (topic: Topic): MenuItem[] => [
    { label: translate('topic.rename'), icon: '✎', onSelect: () => openTopicEditor(conv.id, list, undefined, topic) },
    {
      label: translate('topic.color'),
      icon: '🎨',
      items: topicColors.map((c) => ({ label: `${c === topic.color ? '● ' : ''}${translate(`topic.colors.${c}`)}`, onSelect: () => recolor(topic, c) })),
    },
    { divider: true },
    { label: translate('topic.archive'), icon: '🗄', onSelect: () => void archive(topic) },
    { label: translate('topic.remove'), icon: '⌫', danger: true, onSelect: () => void remove(topic) },
  ];

  const drop = (event: DragEvent, target: Topic) => {
    event.preventDefault();
    const from = dragged.current;
    dragged.current = null;
    setOver(null);
    if (!from) return;
    const ids = droppedOrder(byPosition(list), from, target.id);
    if (ids) void clientStore.reorderTopics(conv.id, list, ids).catch((failure: unknown) => showToast(errorText(failure)));
  };

  const dragProps = (topic: Topic) =>
    canPost
      ? {
          draggable: true,
          onDragStart: (event: DragEvent) => {
            event.dataTransfer.effectAllowed = 'move';
            event.dataTransfer.setData('text/plain', topic.name);
            dragged.current = topic.id;
          },
          onDragOver: (event: DragEvent) => {
            if (!dragged.current) return;
            event.preventDefault();
            event.dataTransfer.dropEffect = 'move';
            if (dragged.current !== topic.id) setOver(topic.id);
          },
          onDragLeave: () => setOver((now) => (now === topic.id ? null : now)),
          onDrop: (event: DragEvent) => drop(event, topic),
          onDragEnd: () => {
            dragged.current = null;
            setOver(null);
          },
          ...contextMenuProps(() => menuOf(topic)),
        }
      : {};

  const creatorTitle = (topic: Topic) =>
    [data ? personById(data, topic.createdBy)?.name : undefined, canPost ? translate('topic.dragHint') : undefined].filter(Boolean).join(' · ') || undefined;

  const generalSelected = filter === null;
  return (
    <div ref={barRef} className="topic-bar" role="tablist" aria-label={translate('topic.bar')}>
      <button
        type="button"
        role="tab"
        aria-selected={generalSelected}
        className={`topic-flag c-plain is-compact topic-general${generalSelected ? ' is-on' : ''}`}
        title={hasTopics ? `${translate('topic.general')} · ${translate('topic.generalHint')}` : undefined}
        onClick={() => onFilter(null)}
      >
        <span className="topic-flag-icon">💬</span>
        {generalSelected || !hasTopics ? <span className="topic-flag-name">{translate(hasTopics ? 'topic.general' : 'topic.all')}</span> : null}
        {hasTopics ? <Unread n={unread.get('') ?? 0} /> : null}
      </button>
      {hasTopics ? (
        <button
          type="button"
          role="tab"
          aria-selected={filter === allTopicsFilter}
          className={`topic-flag c-plain is-compact topic-all${filter === allTopicsFilter ? ' is-on' : ''}`}
          title={`${translate('topic.all')} · ${translate('topic.allHint')}`}
          onClick={() => onFilter(filter === allTopicsFilter ? null : allTopicsFilter)}
        >
          <span className="topic-flag-icon">☰</span>
        </button>
      ) : null}
      {shown.map((topic) => (
        <button
          key={topic.id}
          type="button"
          role="tab"
          aria-selected={filter === topic.id}
          data-topic={topic.id}
          className={`topic-flag ${topicColorClass(topic)}${filter === topic.id ? ' is-on' : ''}${over === topic.id ? ' is-drop' : ''}`}
          title={creatorTitle(topic)}
          onClick={() => pick(topic.id)}
          {...dragProps(topic)}
        >
          <span className="topic-flag-icon">{topic.icon ?? '#'}</span>
          <span className="topic-flag-name">{topic.name}</span>
          <Unread n={unread.get(topic.id) ?? 0} />
        </button>
      ))}
      {canPost ? (
        <button type="button" className="topic-flag topic-new c-plain is-compact" title={translate('topic.new')} aria-label={translate('topic.new')} onClick={() => openTopicEditor(conv.id, list, (topic) => onFilter(topic.id))}>
          ＋
        </button>
      ) : null}
      {archivedCount > 0 ? (
        <button
          type="button"
          className="topic-flag topic-archived-open c-gray is-compact"
          title={translate('topic.archivedN', { n: archivedCount })}
          aria-label={translate('topic.archivedN', { n: archivedCount })}
          onClick={() => openArchivedTopics(list)}
        >
          🗄
        </button>
      ) : null}
    </div>
  );
}
