// The list's jump buttons with where each one goes: the first unseen mention, the latest, the unread
// above the view, and the next topic with unread messages.
import type { RefObject } from 'react';
import type { Conversation, Message, Topic } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { JumpControls } from './JumpControls';
import { firstUnreadInTopic, nextPendingTopic, type ListItem } from './messageList';
import { scrollIntoViewWithin } from './scrollWithin';

interface ListJumpsProps {
  id: string;
  conversation: Conversation;
  messages: readonly Message[];
  items: ListItem[];
  topics: readonly Topic[];
  counts: ReadonlyMap<string, number>;
  shownFilter: string | null;
  filterUnread: number;
  seenAhead: ReadonlySet<number>;
  me: string;
  activeIds: ReadonlySet<string>;
  /** Where the unread stood at opening, when there was some. */
  readFrom: number | null;
  dividerSeq: number | null;
  scrollState: { far: boolean; bottom: boolean; lineAbove: boolean };
  snapshot: number | null;
  mentionSeqs: readonly number[];
  listRef: RefObject<HTMLDivElement | null>;
  jumpTo: (seq: number) => Promise<boolean>;
  jumpLatest: () => void;
  setFilter: (filter: string | null) => void;
}

export function ListJumps(props: ListJumpsProps) {
  const { id, conversation, messages, items, topics, counts, shownFilter, filterUnread, seenAhead, me, activeIds, readFrom, dividerSeq, scrollState, snapshot, mentionSeqs, listRef, jumpTo, jumpLatest, setFilter } = props;
  const lastMessageSeq = conversation.lastMessageSeq ?? 0;
  const pill = snapshot !== null && !scrollState.bottom ? Math.max(0, lastMessageSeq - snapshot) : 0;
  const next = filterUnread === 0 ? nextPendingTopic(topics, counts, shownFilter) : null;
  const showNewAbove = scrollState.lineAbove && readFrom !== null && dividerSeq !== null && filterUnread > 0;

  const goToNext = () => {
    if (!next) return;
    const seq = firstUnreadInTopic(messages, next.key, Math.max(conversation.lastReadSeq ?? 0, conversation.historyFromSeq ?? 0), seenAhead, me, activeIds);
    if (next.key && seq !== null) {
      void jumpTo(seq);
      return;
    }
    setFilter(next.key || null);
    if (seq !== null) {
      setTimeout(() => {
        const list = listRef.current;
        const row = document.getElementById(`msg-${id}-${seq}`);
        if (list && row) scrollIntoViewWithin(list, row);
      }, 60);
    }
  };
  const goToNewAbove = () => {
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && focused.closest('.composer')) focused.blur();
    const first = items.find((i) => i.type === 'msg' && i.m.seq > (readFrom ?? 0));
    if (first?.type === 'msg') void jumpTo(first.m.seq);
    else showToast(translate('chat.noUnreadMessages'));
  };

  return (
    <JumpControls
      mentions={!scrollState.bottom ? mentionSeqs.length : 0}
      onMention={() => mentionSeqs.length && void jumpTo(mentionSeqs[0])}
      latest={scrollState.far || pill > 0}
      pill={pill}
      onLatest={jumpLatest}
      newAbove={showNewAbove ? filterUnread : 0}
      onNewAbove={goToNewAbove}
      next={next && !showNewAbove ? { name: next.key ? (topics.find((t) => t.id === next.key)?.name ?? '') : translate('topic.general'), n: next.n } : null}
      onNext={goToNext}
    />
  );
}
