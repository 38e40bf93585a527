import { Suspense, useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { flushSync } from 'react-dom';
import { AssistantThinking, MessageSelectionBar, conversationSource, loadSuggestRepliesPanel } from '../../assistant';
import { ActiveCallBanner } from '../../calls';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import type { ConversationState } from '../../core/store/state';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import { translate } from '../../frame/i18n';
import { conversationTitle, isAssistantDirect, isSideChat, personColor } from '../../frame/kit';
import { openOverlay } from '../../frame/overlays';
import { lazyScreen } from '../../frame/screens/lazyScreen';
import { mentionsMe } from '../messages/MessageBody';
import { useCatchUp } from './catchUp';
import { firstUnreadTarget } from './readPosition';
import { activeTopics, carriedTopicIds, useTopics } from '../topics/topics';
import { TopicFilterBar } from '../topics/TopicFilterBar';
import { messagesPerTopic } from '../topics/topicRules';
import { LineageBar } from '../threads/LineageBar';
import { openNewSideChat } from '../threads/openBranchDialogs';
import { ThreadsButton } from '../threads/ThreadsButton';
import { SideAnchorBlock } from '../threads/SideAnchorBlock';
import { ConversationHead } from '../head/ConversationHead';
import { useConversationZoom, useWheelZoom } from './conversationZoom';
import { HeadStrip } from '../head/HeadStrip';
import { useRerenderAt } from '../quiet/untilTimes';
import { DetailsPanel } from '../details/DetailsPanel';
import { MemberActionError } from '../details/MemberActionError';
import { Composer } from '../composer/Composer';
import { useConversationHost, type ConversationHost } from './conversationHost';
import { isTextMessage } from '../messages/messageActions';
import { installSelectionWatcher } from './selectionWatcher';
import { ListJumps } from './ListJumps';
import { UnreadDivider } from './UnreadDivider';
import { AssistantSide } from './AssistantSide';
import {
  allTopicsFilter, firstAfter, isShown, MessageIndex, messageRows, rowOfKey, unreadByTopic, unreadInFilter,
  type MessageRows,
} from './messageList';
import { foldLinkRows, type LinkFold } from '../links/linkRules';
import { openLinksDialog } from '../links/LinksDialog';
import { useListPlacement } from './listPlacement';
import { ListLines } from './ListLines';
import { ConversationFoot } from './ConversationFoot';
import type { RowKeyIndex } from '../../frame/windowing';
import { useRowWindow } from './rowWindow';
import { jumpSeqOf, useJumps, type PendingScroll } from './jumps';
import { ReadTracker } from './readTracking';
import { useReadTriggers } from './readTriggers';
import { useConversationHistory } from './conversationHistory';
import { useAddressTask } from './addressTask';
import { useEscape, useListKeys } from './viewKeys';
import { useMessageSelection } from './messageSelection';
import { useSidePanels } from './sidePanels';
import { useFileDrop } from './fileDrop';
import { useRowItems } from './rowItems';
import './conversation.css';
import '../messages/messageActions.css';


const ChatSearch = lazyScreen(() => import('./ChatSearch'), 'ChatSearch');
const SideChatConnector = lazyScreen(() => import('../threads/SideChatConnector'), 'SideChatConnector');

const BOTTOM_PX = 60;
const MAX_SUGGEST_IDS = 30;
const OLDER_PX = 120;
const USER_SCROLL_GRACE_MS = 800;
const noWindow: ConversationState = { messages: [], lastEventSeq: 0, hasMore: true, loaded: false, loading: false };
const noSeqs: ReadonlySet<number> = new Set();
const noIds: ReadonlySet<string> = new Set();

/** The list is before the user: neither hidden nor under a provider's sign-in. */
function listShown(list: HTMLElement): boolean {
  return list.getClientRects().length > 0 && !list.closest('[hidden]') && !new URLSearchParams(location.search).has('provider');
}

export interface ConversationScreenProps {
  id: string;
  /** The page's query string when this is the page's own conversation. */
  search?: string;
  pane?: PaneFrame;
  /** Only for the side-chat panel. */
  embedded?: { onClose: () => void; anchor?: Message | null; onSeeAnchor?: () => void };
}

/** The view of one conversation: its head, its windowed history and outbox, the jump controls and the composer. */
export function ConversationScreen(props: ConversationScreenProps) {
  const host = useConversationHost(props.id);
  const data = useClientStore((s) => s.data);
  const conversation = data?.conversations.find((c) => c.id === props.id);
  if (!data || !conversation) {
    return (
      <div className="conv no-panel">
        <div className="conv-main">
          <ConversationHead id={props.id} title={data ? translate('chat.aConversation') : ''} pane={props.pane} embedded={!!props.embedded} />
          <p className="conv-line muted">{translate(data ? 'chat.notFound' : 'common.loading')}</p>
        </div>
      </div>
    );
  }
  return <ConversationView key={props.id} {...props} data={data} conversation={conversation} host={host} />;
}

interface Entry {
  readFrom: number;
  unread: number;
}

function ConversationView({ id, search, pane, embedded, data, conversation, host }: ConversationScreenProps & { data: Bootstrap; conversation: Conversation; host: ConversationHost }) {
  const window_ = useClientStore((s) => s.conversations[id]) ?? noWindow;
  const pending = useClientStore((s) => s.pending);
  const typing = useClientStore((s) => s.typing[id]);
  const pins = useClientStore((s) => s.pins[id]);
  const issues = useClientStore((s) => s.issues);
  const identity = useSyncExternalStore(
    (listener) => clientStore.subscribe(listener),
    () => clientStore.getSessionIdentity(),
  );
  const topics = useTopics(id);
  const zoom = useConversationZoom(id);
  // The head's quiet mark goes by itself when the mute ends.
  useRerenderAt(conversation.mutedUntil);
  const guest = data.workspaces?.find((w) => w.id === conversation.workspaceId)?.myRole === 'guest';
  // Called from the counters bar, once the view's jumps exist.
  const openLinks = () => openLinksDialog(conversation, (seq) => void jumpTo(seq));
  const messages = window_.messages;
  const me = data.me.id;
  const title = conversationTitle(data, conversation);
  const lastMessageSeq = conversation.lastMessageSeq ?? 0;

  // Taken once per opening.
  const [start] = useState(() => {
    const query = search || (location.pathname === `/c/${id}` ? location.search : '');
    const m = jumpSeqOf(query);
    const base = Math.max(conversation.lastReadSeq ?? 0, conversation.historyFromSeq ?? 0);
    const entry: Entry | null = (conversation.unread ?? 0) > 0 && m === null ? { readFrom: base, unread: conversation.unread ?? 0 } : null;
    // System messages above `liveFrom` arrived while the user was looking.
    return { m, base, entry, liveFrom: lastMessageSeq };
  });
  const { entry, base } = start;

  const [catching, setCatching] = useState(entry !== null);
  const [unreadFailed, setUnreadFailed] = useState(false);
  const [fetchingOlder, setFetchingOlder] = useState(false);
  const [dividerSeq, setDividerSeq] = useState<number | null>(null);
  const [snapshot, setSnapshot] = useState<number | null>(entry ? lastMessageSeq : null);
  const [scrollState, setScrollState] = useState({ far: false, bottom: entry === null, lineAbove: false });
  const [seenMentions, setSeenMentions] = useState<ReadonlySet<number>>(noSeqs);
  const [filter, setFilter] = useState<string | null>(null);
  const [showActivity, setShowActivity] = useState(false);
  const [seenAheadSize, setSeenAheadSize] = useState(() => clientStore.seenAhead(id).size);
  const [reply, setReply] = useState<Message | null>(null);
  const [composerBlank, setComposerBlank] = useState(true);
  const [readTracker] = useState(() => new ReadTracker(base));
  const [searching, setSearching] = useState(false);

  const rootRef = useRef<HTMLDivElement>(null);
  const mainRef = useRef<HTMLDivElement>(null);
  useWheelZoom(mainRef, id, !!embedded);
  const listRef = useRef<HTMLDivElement>(null);
  const rowsRef = useRef<HTMLDivElement>(null);
  const catchingRef = useRef(catching);
  catchingRef.current = catching;
  const followRef = useRef(entry === null);
  const lastUserScrollRef = useRef(0);
  const pendingScrollRef = useRef<PendingScroll>(null);
  const { jumpTo, highlightSeq, jumped } = useJumps({ id, openingSeq: start.m, loaded: window_.loaded, identity, listRef, followRef, pendingScrollRef, setFilter });

  const activeIds = useMemo(() => new Set(activeTopics(topics.list).map((t) => t.id)), [topics.list]);
  const shownFilter = filter === allTopicsFilter ? filter : filter !== null && activeIds.has(filter) ? filter : null;
  const generalMode = shownFilter === null && activeIds.size > 0;

  // Rows, their keys and offsets are carried over from the last render as far as they did not change.
  const rowsBuilt = useRef<MessageRows | null>(null);
  // While the opening waits for its topics, the rows already show the divider above the first unread
  // it will settle on, so no row is drawn once as a continuation and then again apart.
  const waitingTarget = catching && entry && dividerSeq === null ? firstUnreadTarget(messages, entry.readFrom, entry.unread, window_.hasMore) : null;
  const waitingFirst = typeof waitingTarget === 'object' ? waitingTarget : null;
  const rowsDivider = dividerSeq ?? waitingFirst?.seq ?? null;
  // Nor is a row drawn and then filtered away: until the topics are known, every topic the messages
  // carry counts as active, and a waiting opening already shows the first unread's topic.
  const carriedIds = useMemo(() => (topics.ready ? null : carriedTopicIds(messages)), [topics.ready, messages]);
  const rowsTopicIds = carriedIds ?? activeIds;
  const waitingTopic = waitingFirst?.topicId && rowsTopicIds.has(waitingFirst.topicId) ? waitingFirst.topicId : null;
  const rowsFilter = shownFilter ?? waitingTopic;
  const unfolded = useMemo(
    () =>
      (rowsBuilt.current = messageRows(rowsBuilt.current, { messages, pending, conversationId: id, dividerSeq: rowsDivider, filter: rowsFilter, activeTopicIds: rowsTopicIds, showActivity, jumped, issues })),
    [messages, pending, id, rowsDivider, rowsFilter, rowsTopicIds, showActivity, jumped, issues],
  );
  const [expandedLinks, setExpandedLinks] = useState<ReadonlySet<string>>(noIds);
  const foldBuilt = useRef<LinkFold | null>(null);
  const rows = useMemo(() => (foldBuilt.current = foldLinkRows(foldBuilt.current, unfolded, expandedLinks, highlightSeq, base)).rows, [unfolded, expandedLinks, highlightSeq, base]);
  const items = rows.items;
  const keyIndex = useMemo((): RowKeyIndex => ({ get: (key, near) => rowOfKey(rows, key, near) }), [rows]);
  const { offsets, range, setRange, computeRange, rowsTop, settle } = useRowWindow({
    items,
    keyIndex,
    linkMode: conversation.linkPreviews ?? 'large',
    listRef,
    rowsRef,
    opensAtEnd: entry === null && start.m === null,
    zoom,
    // The bottom is followed through changes of size.
    onResized: () => {
      const list = listRef.current;
      if (list && followRef.current && !catchingRef.current && !pendingScrollRef.current && list.scrollHeight - list.scrollTop - list.clientHeight > 1) scrollToBottom();
    },
  });
  const seenAhead = clientStore.seenAhead(id);
  const counts = useMemo(() => unreadByTopic(messages, Math.max(conversation.lastReadSeq ?? 0, conversation.historyFromSeq ?? 0), seenAhead, me, activeIds), [messages, conversation.lastReadSeq, conversation.historyFromSeq, seenAheadSize, me, activeIds]);
  const filterUnread = unreadInFilter(counts, shownFilter);
  const topicCounts = useMemo(() => messagesPerTopic(messages), [messages]);
  const mentionSeqs = useMemo(
    () => messages.slice(firstAfter(messages, base)).filter((m) => !m.deletedAt && mentionsMe(data, m) && !seenMentions.has(m.seq)).map((m) => m.seq),
    [messages, base, data, seenMentions],
  );
  const byId = useRef(new MessageIndex()).current.update(messages);

  const live = { range, items, offsets, keyIndex, messages, shownFilter, generalMode, showActivity, jumped, lastMessageSeq, conversation, window_, snapshot, scrollState, mentionSeqs, catching, activeIds, seenMentions };
  const liveRef = useRef(live);
  liveRef.current = live;
  const scrollToBottom = useCallback(() => {
    const list = listRef.current;
    if (list) list.scrollTop = list.scrollHeight;
  }, []);

  const markVisibleRead = useCallback(() => {
    const list = listRef.current;
    const rows = rowsRef.current;
    const L = liveRef.current;
    if (!list || !rows || !listShown(list)) return;
    const catchingNow = catchingRef.current;
    let distance = list.scrollHeight - list.scrollTop - list.clientHeight;
    if (distance >= BOTTOM_PX && followRef.current && !catchingNow && !pendingScrollRef.current && Date.now() - lastUserScrollRef.current > USER_SCROLL_GRACE_MS) {
      scrollToBottom();
      distance = 0;
    }
    const bottom = distance < BOTTOM_PX;
    // A jump's scroll still to come decides the follow: the bottom the list still stands at is the one it leaves.
    if (!catchingNow && !pendingScrollRef.current) {
      if (bottom) setSnapshot(null);
      else if (followRef.current || L.snapshot === null) setSnapshot(L.lastMessageSeq);
      followRef.current = bottom;
    }
    const divider = L.keyIndex.get('new-line');
    const lineAbove = divider !== undefined && L.offsets[divider + 1] + rowsTop() < list.scrollTop;
    const far = distance > list.clientHeight;
    const s = L.scrollState;
    if (s.far !== far || s.bottom !== bottom || s.lineAbove !== lineAbove) setScrollState({ far, bottom, lineAbove });
    if (catchingNow) return;

    const box = list.getBoundingClientRect();
    const visible: number[] = [];
    for (const row of rows.querySelectorAll<HTMLElement>('.msg[data-seq]')) {
      const rect = row.getBoundingClientRect();
      if (rect.bottom > box.top && rect.top < box.bottom) visible.push(Number(row.dataset.seq));
    }
    const newlySeen = visible.filter((seq) => L.mentionSeqs.includes(seq));
    if (newlySeen.length) setSeenMentions((set) => new Set([...set, ...newlySeen]));
    if (document.visibilityState !== 'visible') return;

    const seen = clientStore.seenAhead(id);
    const before = seen.size;
    const tracker = readTracker.advance({ conversation: L.conversation, messages: L.messages, visible, seen, showActivity: L.showActivity, jumped: L.jumped, bottom, filter: L.shownFilter, generalMode: L.generalMode });
    if (tracker === null) return;
    clientStore.markRead(id, tracker);
    if (seen.size !== before || seen.size > 0) clientStore.refreshSeenAhead(id);
    if (seen.size !== before) setSeenAheadSize(seen.size);
  }, [id, scrollToBottom]);

  useListPlacement({ id, items, rangeStart: range.start, keyIndex, offsets, messages, listRef, pendingScrollRef, followRef, catchingRef, onDividerShown: markVisibleRead, scrollToBottom, rowsTop, settle });

  const { status, retry: retryHistory } = useConversationHistory(id, identity, window_);

  // Opening: the conversation's tasks and pins.
  useEffect(() => {
    clientStore.loadIssues({ conversationId: id }).catch(() => {});
    clientStore.loadPins(id).catch(() => {});
  }, [id]);
  useAddressTask(id, search, !!embedded);

  // Catching up to the first unread message.
  const retryUnread = useCatchUp({
    id, entry, window_, messages, topicsReady: topics.ready, activeIds, catching, setCatching, catchingRef, fetchingOlder, setFetchingOlder, unreadFailed, setUnreadFailed, setFilter, setDividerSeq, followRef, pendingScrollRef,
  });

  // A message that comes while the list follows its bottom, showing everything, is read as it lands.
  const readsArrival = useCallback(() => {
    const list = listRef.current;
    return !!list && readTracker.readsAtEnd() && followRef.current && !catchingRef.current && !pendingScrollRef.current && document.visibilityState === 'visible' && listShown(list);
  }, [readTracker]);
  useReadTriggers({ id, conversation, loaded: window_.loaded, lastLoadedSeq: messages[messages.length - 1]?.seq ?? 0, catching, catchingRef, readTracker, markVisibleRead, readsArrival });

  const jumpLatest = useCallback(() => {
    catchingRef.current = false;
    setCatching(false);
    followRef.current = true;
    pendingScrollRef.current = null;
    setSnapshot(null);
    scrollToBottom();
    requestAnimationFrame(markVisibleRead);
  }, [markVisibleRead, scrollToBottom]);

  // A side chat opens ready to answer.
  const isEmbedded = !!embedded;
  useEffect(() => {
    if (isEmbedded) rootRef.current?.querySelector<HTMLTextAreaElement>('.composer textarea')?.focus();
  }, [isEmbedded]);

  /** The user's own move in the list: it scrolls, and reads again after a mark-unread. */
  const userMoved = () => {
    lastUserScrollRef.current = Date.now();
    if (readTracker.release()) requestAnimationFrame(markVisibleRead);
  };
  useListKeys({ active: !pane || pane.active, embedded: !!embedded, jumpLatest, onScrollKey: userMoved, openSearch: () => setSearching(true) });
  const closeSearch = useCallback(() => {
    setSearching(false);
    // Back to writing, or to the messages where nothing can be written.
    (mainRef.current?.querySelector<HTMLElement>('.composer textarea') ?? listRef.current)?.focus();
  }, []);

  const userScrolled = () => {
    userMoved();
    pendingScrollRef.current = null;
  };
  const onScroll = () => {
    // Read marking first: it settles whether the list still follows the bottom before rows change.
    markVisibleRead();
    flushSync(() => setRange(computeRange()));
    const list = listRef.current;
    const w = liveRef.current.window_;
    if (list && list.scrollTop < OLDER_PX && w.hasMore && !w.loading && w.loaded && !catchingRef.current) void clientStore.loadOlder(id);
  };

  const divider = <UnreadDivider id={id} unread={entry?.unread ?? 0} here={!(shownFilter === allTopicsFilter || !generalMode)} />;
  const canPost = conversation.canPost !== false;
  const { selected, hasSelection, clearSelection, toggleSelect, parts, selection } = useMessageSelection(data, messages);
  const { offersSide, side, setSide, sideOpened, sideQuotes, setSideQuotes, sideRequest, closeSide, askQx, ask, setSideId, sideChat, classes } = useSidePanels({ data, conversation, embedded: !!embedded });
  // Escape closes the panel and lets go of what it was asked about.
  useEscape(side && (!pane || pane.active), () => {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    closeSide();
    clearSelection();
  });
  const openSuggestions = () => {
    const ids = messages.filter((m) => selected.has(m.id)).map((m) => m.id).slice(-MAX_SUGGEST_IDS);
    void loadSuggestRepliesPanel().then(({ SuggestRepliesPanel }) =>
      openOverlay((close) => <SuggestRepliesPanel source={conversationSource(id)} messageIds={ids} host={host} onAsk={ask} onClose={close} />),
    );
  };
  const lastText = useMemo(() => {
    for (let i = messages.length - 1; i >= 0; i--) if (!messages[i].deletedAt && isTextMessage(messages[i])) return messages[i];
    return null;
  }, [messages]);
  useEffect(() => installSelectionWatcher(), []);
  const { dropHint, dropTarget, dropProps } = useFileDrop(canPost);
  const { renderItem, onJump, openBranch, editLast } = useRowItems({
    id, data, conversation, messages, embedded: !!embedded, pins, byId, highlightSeq, liveFrom: start.liveFrom, canPost, divider, rootRef, jumpTo, setReply, setExpandedLinks,
    selected, hasSelection, toggleSelect, selection, onAskQx: offersSide ? askQx : undefined, setSideId, sideAnchorId: sideChat?.parentMessageId,
  });

  const filterName = shownFilter && shownFilter !== allTopicsFilter ? (topics.list.find((t) => t.id === shownFilter)?.name ?? '') : translate('topic.general');
  const nothingShown = window_.loaded && (shownFilter !== null || generalMode) && !messages.some((m) => isShown(m, { filter: shownFilter, activeTopicIds: activeIds, showActivity, jumped, issues }));

  const rendered = items.slice(range.start, range.end);
  const total = offsets[items.length];
  const sideAnchor = sideChat?.parentMessageId ? (messages.find((m) => m.id === sideChat.parentMessageId) ?? null) : null;
  const emptySide = isSideChat(conversation) && window_.loaded && !messages.some((m) => (m.kind ?? 'text') === 'text');
  const quickReplies = isSideChat(conversation) && canPost && composerBlank && !!lastText && lastText.authorId !== me;
  const headFilterName = shownFilter === allTopicsFilter || (shownFilter === null && !generalMode) ? translate('topic.all') : filterName;
  const chooseFilter = (next: string | null) => {
    followRef.current = true;
    pendingScrollRef.current = null;
    setFilter(next);
    requestAnimationFrame(scrollToBottom);
  };
  const openThread = (threadId: string) => {
    const thread = data.conversations.find((c) => c.id === threadId);
    if (thread) openBranch(thread);
  };

  return (
    <div ref={rootRef} className={classes}>
      <div ref={mainRef} className="conv-main" style={zoom === 1 || embedded ? undefined : { zoom }} {...dropProps}>
        <ConversationHead id={id} title={title} conversation={conversation} pane={pane} embedded={!!embedded} pins={pins?.length ?? 0} onJump={onJump} side={offersSide ? { on: side, onClick: () => (side ? closeSide() : setSide(true)) } : undefined} onCloseEmbedded={embedded?.onClose} onSearch={embedded ? undefined : () => setSearching(true)} filterName={headFilterName} activity={showActivity} />
        {embedded ? null : (
          <HeadStrip
            conversation={conversation}
            pins={pins?.length ?? 0}
            canOpenIssues={canPost && !guest}
            activity={showActivity}
            onActivity={setShowActivity}
            onJump={onJump}
            onLinks={openLinks}
            onOpenThread={openThread}
          />
        )}
        <TopicFilterBar conv={conversation} list={topics.list} filter={shownFilter} onFilter={chooseFilter} counts={topicCounts} unread={counts} canPost={canPost} />
        {searching ? (
          <Suspense fallback={null}>
            <ChatSearch conv={conversation} onJump={onJump} onClose={closeSearch} scroller={listRef} />
          </Suspense>
        ) : null}
        {dropHint ? <div className="conv-drop-hint">{'⤓ '}{translate('att.drop', { name: title })}</div> : null}
        {conversation.deriveKind !== 'side' ? <ActiveCallBanner conversationId={id} /> : null}
        <MemberActionError conversationId={id} />
        {isSideChat(conversation) ? <SideAnchorBlock conv={conversation} anchor={embedded?.anchor ?? null} messages={messages} onSeeAnchor={embedded?.onSeeAnchor} /> : null}
        {conversation.parentId ? <LineageBar conv={conversation} /> : null}
        {embedded ? null : <ThreadsButton conv={conversation} />}
        <div className="conv-body">
          <div
            ref={listRef}
            className="conv-list conv-messages msgs"
            tabIndex={0}
            role="log"
            aria-label={translate('chat.messages')}
            onScroll={onScroll}
            onWheel={userScrolled}
            onTouchMove={userScrolled}
            onPointerDown={userScrolled}
          >
            <ListLines window_={window_} status={status} onRetry={retryHistory} unreadFailed={unreadFailed} onRetryUnread={retryUnread} historyFromSeq={conversation.historyFromSeq ?? 0} emptyFilter={nothingShown ? filterName : null} />
            <div ref={rowsRef} className="conv-rows">
              <div className="conv-spacer" style={{ height: offsets[range.start] }} />
              {rendered.map((item) => (
                <div key={item.key} data-key={item.key} data-seq={item.type === 'msg' ? item.m.seq : undefined} className={`conv-row conv-message${item.type === 'pending' ? (item.p.status === 'failed' ? ' failed' : ' pending') : ''}`}>
                  {renderItem(item)}
                </div>
              ))}
              <div className="conv-spacer" style={{ height: total - offsets[range.end] }} />
            </div>
          </div>
          <ListJumps
            id={id}
            conversation={conversation}
            messages={messages}
            items={items}
            topics={topics.list}
            counts={counts}
            shownFilter={shownFilter}
            filterUnread={filterUnread}
            seenAhead={seenAhead}
            me={me}
            activeIds={activeIds}
            readFrom={entry?.readFrom ?? null}
            dividerSeq={dividerSeq}
            scrollState={scrollState}
            snapshot={snapshot}
            mentionSeqs={mentionSeqs}
            listRef={listRef}
            jumpTo={jumpTo}
            jumpLatest={jumpLatest}
            setFilter={setFilter}
          />
        </div>
        <AssistantThinking conversationId={id} inDm={isAssistantDirect(conversation)} />
        <MessageSelectionBar
          n={selected.size}
          onClear={clearSelection}
          onForward={parts.forwardable.length > 0 ? selection.forward : undefined}
          onCopy={parts.forwardable.length > 0 ? selection.copy : undefined}
          onDelete={selection.remove}
          deletable={parts.deletable.length}
          onAsk={offersSide ? openSuggestions : undefined}
        />
        <ConversationFoot
          data={data}
          conversation={conversation}
          host={host}
          typing={typing}
          emptySide={emptySide}
          onQuickReply={
            quickReplies
              ? (text) => {
                  followRef.current = true;
                  void clientStore.send(id, text);
                }
              : null
          }
          onContinueSide={offersSide && sideOpened && !side ? () => setSide(true) : null}
          replyForMe={!!(canPost && offersSide && lastText && lastText.authorId !== me)}
        />
        {/* A composer per conversation: files queued for one never go with a message to another. */}
        {canPost ? (
          <Composer
            key={id}
            id={id}
            title={title}
            data={data}
            conversation={conversation}
            reply={reply}
            onReply={setReply}
            topicId={shownFilter && shownFilter !== allTopicsFilter ? shownFilter : undefined}
            onSent={() => (followRef.current = true)}
            dropTarget={dropTarget}
            onEditLast={editLast}
            onAskSide={(person, about) => openNewSideChat({ conv: conversation, message: about, initialUserIds: [person.id], onOpened: setSideId })}
            onBlankChange={setComposerBlank}
          />
        ) : (
          <p className="conv-readonly muted">{translate('chat.readOnly')}</p>
        )}
      </div>
      {side && offersSide ? (
        <AssistantSide
          id={id}
          title={title}
          host={host}
          quotes={sideQuotes}
          onClearQuote={(quoteId) => setSideQuotes((now) => (quoteId ? now.filter((q) => q.id !== quoteId) : []))}
          request={sideRequest}
          onClose={closeSide}
          onJump={(messageId) => {
            const target = byId.get(messageId);
            if (target) void jumpTo(target.seq);
          }}
        />
      ) : null}
      {sideChat ? (
        <aside className="side-panel">
          <ConversationScreen key={sideChat.id} id={sideChat.id} embedded={{ onClose: () => setSideId(null), anchor: sideAnchor, onSeeAnchor: sideAnchor ? () => void jumpTo(sideAnchor.seq) : undefined }} />
        </aside>
      ) : null}
      {sideChat?.parentMessageId ? (
        <Suspense fallback={null}>
          <SideChatConnector host={rootRef.current} anchorId={sideChat.parentMessageId} color={personColor(sideAnchor?.authorId)} />
        </Suspense>
      ) : null}
      {embedded || pane || sideChat || (side && offersSide) ? null : <DetailsPanel conversation={conversation} />}
    </div>
  );
}

/** What the in-call chat loads on demand. */
export const conversationScreenModule = { ConversationScreen };
