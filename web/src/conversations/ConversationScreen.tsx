import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type DragEvent as ReactDragEvent, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { AiConsentBanner } from '../assistant/AiConsentBanner';
import { AssistantActionsMessage, isAssistantActionsMessage } from '../assistant/AssistantActionsCard';
import { AssistantThinking } from '../assistant/AssistantThinking';
import { MessageSelectionBar } from '../assistant/MessageSelectionBar';
import { conversationSource, type SidePanelRequest, type SideQuote } from '../assistant/sideSource';
import { ActiveCallBanner } from '../calls/ChatCallPieces';
import type { Bootstrap, Conversation, Message } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import type { ConversationState } from '../core/store/state';
import { focusPane } from '../frame/grid/paneGridStore';
import type { PaneFrame } from '../frame/grid/paneFrame';
import { byLanguage, errorText, translate } from '../frame/i18n';
import { cutCodeUnits } from '../core/helpers';
import { assistantUserId, conversationTitle, formatDayLabel, isAssistantDirect, isSideChat, orgById, personById, personColor } from '../frame/kit';
import { openContextMenu, openOverlay, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { ChatSearch } from '../groups/ChatSearch';
import { historyLoader, type HistoryStatus } from '../groups/historyLoader';
import { mentionsMe } from '../groups/MessageBody';
import { advanceSeenSeq, firstUnreadTarget, isDerivedFromMessage } from '../groups/readPosition';
import { activeTopics, topicIdSet, useTopics } from '../groups/topics';
import { TopicFilterBar } from '../groups/TopicFilterBar';
import { messagesPerTopic } from '../groups/topicRules';
import { DeriveThreadDialog } from '../groups/DeriveThreadDialog';
import { LineageBar } from '../groups/LineageBar';
import { NewSideChatDialog } from '../groups/NewSideChatDialog';
import { SideChatConnector } from '../groups/SideChatConnector';
import { ThreadsButton } from '../groups/ThreadsButton';
import { SideQuickReplies } from '../groups/SideQuickReplies';
import { SideAnchorBlock } from '../groups/SideAnchorBlock';
import { AddPeopleDialog } from '../groups/AddPeopleDialog';
import { branchesByMessage, threadsAllowed } from '../groups/threads';
import { ConversationHead } from './ConversationHead';
import { useConversationZoom, useWheelZoom } from './conversationZoom';
import { HeadStrip } from './HeadStrip';
import { useRerenderAt } from './untilTimes';
import { ConversationDetails, MemberActionError } from './details/ConversationDetails';
import { Composer } from './Composer';
import { useConversationHost, type ConversationHost } from './conversationHost';
import { filesFromTransfer, installDragTracking, isFileDrag, onFileDragOver } from './composerFiles';
import { messageMenuItems, type MessageSelection } from './messageMenu';
import { copyFullMessage, copyWithToast, deleteSelection, isTextMessage, isViewOnce, saveEdit, selectionParts, selectionText, shownBody } from './messageActions';
import { openForwardDialog } from './ForwardDialog';
import { installSelectionWatcher } from './selectionWatcher';
import type { RowActions } from './MessageRow';
import { openReactionPicker, reactionActionsOn, reactToMessage } from './reactions';
import { useRowData } from './rowData';
import { JumpControls } from './JumpControls';
import { markAgain } from './markOnce';
import {
  allTopicsFilter, firstAfter, firstUnreadInTopic, isShown, MessageIndex, messageRows, nextPendingTopic, rowOfKey, topicToShow, unreadByTopic, unreadInFilter,
  type ListItem, type MessageRows,
} from './messageList';
import { isIssueActivity } from './messageRules';
import { MessageRow, PendingRow } from './MessageRow';
import { LinkGroup } from './LinkGroup';
import { openLinksDialog } from './LinksDialog';
import { foldLinkRows, previewsHeight } from './linkRules';
import type { LinkPreviewMode } from '../core/store/messageRequests';
import { scrollIntoViewWithin } from './scrollWithin';
import { SystemMessage } from './SystemMessage';
import { TypingLine } from './TypingLine';
import { openIssueDetail } from '../tasks/IssueDetailDialog';
import { keepToFirstRow, MeasuredHeights, nextOffsets, rangeFor, type KeyedRange, type RowKeyIndex, type RowOffsets, type RowRange } from './windowedRows';
import './conversation.css';
import './messageActions.css';

// The assistant's pieces load with the first chat that shows them, not with the page.
const AssistantSidePanel = lazy(() => import('../assistant/AssistantSidePanel').then((m) => ({ default: m.AssistantSidePanel })));
const ReplyForMeButton = lazy(() => import('../assistant/ReplyForMeButton').then((m) => ({ default: m.ReplyForMeButton })));

const BOTTOM_PX = 60;
const QUOTE_CHARS = 1000;
const MAX_SUGGEST_IDS = 30;
const OLDER_PX = 120;
const USER_SCROLL_GRACE_MS = 800;
const HIGHLIGHT_MS = 2800;
const DROP_HINT_MS = 700;
const OVERSCAN_PX = 600;
const SCROLL_KEYS = new Set(['PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', ' ']);
const noWindow: ConversationState = { messages: [], lastEventSeq: 0, hasMore: true, loaded: false, loading: false };
const noSeqs: ReadonlySet<number> = new Set();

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

/** The seq a query asks to show, when above 0. */
function jumpSeqOf(query: string): number | null {
  const m = Number(new URLSearchParams(query).get('m'));
  return Number.isInteger(m) && m > 0 ? m : null;
}

const isTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || target.closest('input, textarea, select, [contenteditable="true"], [contenteditable=""]') !== null);

const noIds: ReadonlySet<string> = new Set();

function itemSeq(item: ListItem): number | null {
  return item.type === 'msg' ? item.m.seq : null;
}

function estimate(item: ListItem, linkMode: LinkPreviewMode): number {
  if (item.type === 'links') return 64 + 34 * item.msgs.length;
  if (item.type === 'day') return 34;
  if (item.type === 'new') return 28;
  const previews = item.type === 'msg' ? previewsHeight(item.m, linkMode) : 0;
  if (item.type === 'msg' && item.cont) return 26 + previews;
  return 58 + previews;
}

/**
 * A row's height in the list's own pixels, as scrolling and the resize observer count them: the box
 * on screen is scaled by the conversation's zoom.
 */
function layoutHeight(element: Element): number {
  return element.getBoundingClientRect().height / (element.currentCSSZoom || 1);
}

type PendingScroll = { kind: 'divider' } | { kind: 'centre'; seq: number } | null;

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

  const [status, setStatus] = useState<HistoryStatus>({ state: 'loading' });
  const [loaderRun, setLoaderRun] = useState(0);
  const [catching, setCatching] = useState(entry !== null);
  const [unreadFailed, setUnreadFailed] = useState(false);
  const [fetchingOlder, setFetchingOlder] = useState(false);
  const [dividerSeq, setDividerSeq] = useState<number | null>(null);
  const [snapshot, setSnapshot] = useState<number | null>(entry ? lastMessageSeq : null);
  const [scrollState, setScrollState] = useState({ far: false, bottom: entry === null, lineAbove: false });
  const [seenMentions, setSeenMentions] = useState<ReadonlySet<number>>(noSeqs);
  const [highlight, setHighlight] = useState<number | null>(null);
  const [jumped, setJumped] = useState<ReadonlySet<number>>(noSeqs);
  const [filter, setFilter] = useState<string | null>(null);
  const [showActivity, setShowActivity] = useState(false);
  const [seenAheadSize, setSeenAheadSize] = useState(() => clientStore.seenAhead(id).size);
  const [measured, setMeasured] = useState(0);
  const [keyedRange, setKeyedRange] = useState<KeyedRange>({ start: 0, end: 0, firstKey: null });
  const [reply, setReply] = useState<Message | null>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(noIds);
  const [editing, setEditing] = useState<{ messageId: string; text: string } | null>(null);
  const [dropHint, setDropHint] = useState(false);
  const [sideId, setSideId] = useState<string | null>(null);
  const [composerBlank, setComposerBlank] = useState(true);
  const [searching, setSearching] = useState(false);
  const dropTarget = useRef<((files: File[]) => void) | null>(null);
  const dropTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const rootRef = useRef<HTMLDivElement>(null);
  const mainRef = useRef<HTMLDivElement>(null);
  useWheelZoom(mainRef, id, !!embedded);
  const listRef = useRef<HTMLDivElement>(null);
  const rowsRef = useRef<HTMLDivElement>(null);
  const catchingRef = useRef(catching);
  catchingRef.current = catching;
  const followRef = useRef(entry === null);
  const trackerRef = useRef(base);
  const lastUserScrollRef = useRef(0);
  const pendingScrollRef = useRef<PendingScroll>(null);
  const heightsRef = useRef(new MeasuredHeights());
  const sizeRef = useRef({ rows: 0, height: 0 });
  const prependRef = useRef({ firstSeq: Number.MAX_SAFE_INTEGER, height: 0 });
  const highlightTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const activeIds = useMemo(() => new Set(activeTopics(topics.list).map((t) => t.id)), [topics.list]);
  const shownFilter = filter === allTopicsFilter ? filter : filter !== null && activeIds.has(filter) ? filter : null;
  const generalMode = shownFilter === null && activeIds.size > 0;

  // Rows, their keys and offsets are carried over from the last render as far as they did not change.
  const rowsBuilt = useRef<MessageRows | null>(null);
  const unfolded = useMemo(
    () => (rowsBuilt.current = messageRows(rowsBuilt.current, { messages, pending, conversationId: id, dividerSeq, filter: shownFilter, activeTopicIds: activeIds, showActivity, jumped, issues })),
    [messages, pending, id, dividerSeq, shownFilter, activeIds, showActivity, jumped, issues],
  );
  const [expandedLinks, setExpandedLinks] = useState<ReadonlySet<string>>(noIds);
  const rows = useMemo(() => foldLinkRows(unfolded, expandedLinks, highlight, base), [unfolded, expandedLinks, highlight, base]);
  const items = rows.items;
  const keyIndex = useMemo((): RowKeyIndex => ({ get: (key, near) => rowOfKey(rows, key, near) }), [rows]);
  // `measured` moves whenever a row's measured height changes.
  const offsetsBuilt = useRef<RowOffsets | null>(null);
  const offsets = useMemo(
    () => (offsetsBuilt.current = nextOffsets(offsetsBuilt.current, items, heightsRef.current, (i) => estimate(items[i], conversation.linkPreviews ?? 'large'), keyIndex, keyedRange.start)).offsets,
    [items, measured],
  );
  const range = keepToFirstRow(keyedRange, keyIndex, items.length);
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
  /** Moves the window of rendered rows; nothing when it holds those rows already. */
  const setRange = useCallback((next: RowRange) => {
    const L = liveRef.current;
    if (next.start !== L.range.start || next.end !== L.range.end) setKeyedRange({ ...next, firstKey: L.items[next.start]?.key ?? null });
  }, []);

  const rowsTop = () => rowsRef.current?.offsetTop ?? 0;

  const computeRange = useCallback((): RowRange => {
    const list = listRef.current;
    const L = liveRef.current;
    if (!list) return { start: 0, end: 0 };
    return rangeFor(L.offsets, list.scrollTop - rowsTop(), list.clientHeight, OVERSCAN_PX);
  }, []);

  /** Takes the heights of the rows in the page; true when one differs from what the offsets hold. */
  const measureRendered = useCallback((): boolean => {
    let changed = false;
    for (const child of rowsRef.current?.children ?? []) {
      const key = (child as HTMLElement).dataset.key;
      if (!key) continue;
      const height = layoutHeight(child);
      if (heightsRef.current.get(key) !== height) {
        heightsRef.current.set(key, height);
        changed = true;
      }
    }
    return changed;
  }, []);

  const scrollToBottom = useCallback(() => {
    const list = listRef.current;
    if (list) list.scrollTop = list.scrollHeight;
  }, []);

  const markVisibleRead = useCallback(() => {
    const list = listRef.current;
    const rows = rowsRef.current;
    const L = liveRef.current;
    if (!list || !rows || list.getClientRects().length === 0 || list.closest('[hidden]') || new URLSearchParams(location.search).has('provider')) return;
    const catchingNow = catchingRef.current;
    let distance = list.scrollHeight - list.scrollTop - list.clientHeight;
    if (distance >= BOTTOM_PX && followRef.current && !catchingNow && Date.now() - lastUserScrollRef.current > USER_SCROLL_GRACE_MS) {
      scrollToBottom();
      distance = 0;
    }
    const bottom = distance < BOTTOM_PX;
    if (!catchingNow) {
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

    const c = L.conversation;
    const seqs = [...visible];
    // Only seqs above the read position can move it.
    const readSeq = Math.max(trackerRef.current, c.lastReadSeq ?? 0, c.historyFromSeq ?? 0);
    for (let i = firstAfter(L.messages, readSeq); i < L.messages.length; i++) {
      const m = L.messages[i];
      if (isDerivedFromMessage(m) || (!L.showActivity && !L.jumped.has(m.seq) && isIssueActivity(m))) seqs.push(m.seq);
    }
    const seen = clientStore.seenAhead(id);
    const before = seen.size;
    let tracker = advanceSeenSeq(readSeq, seen, seqs);
    const lastLoaded = L.messages[L.messages.length - 1]?.seq ?? 0;
    const everything = L.shownFilter === allTopicsFilter || (L.shownFilter === null && !L.generalMode);
    if (bottom && everything && lastLoaded > tracker) {
      tracker = lastLoaded;
      seen.clear();
    }
    trackerRef.current = tracker;
    clientStore.markRead(id, tracker);
    if (seen.size !== before || seen.size > 0) clientStore.refreshSeenAhead(id);
    if (seen.size !== before) setSeenAheadSize(seen.size);
  }, [id, scrollToBottom]);

  // After every render: a pending jump or divider first, else follow the bottom when the rows changed. Rows measured or
  // added above the view keep the rows on screen still through the browser's scroll anchoring, which,
  // unlike setting scrollTop, does not cut short the user's own smooth scrolling.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const L = liveRef.current;
    const want = pendingScrollRef.current;
    if (want) {
      const key = want.kind === 'divider' ? 'new-line' : L.items.find((i) => itemSeq(i) === want.seq)?.key;
      const index = key === undefined ? undefined : L.keyIndex.get(key);
      const element = want.kind === 'divider' ? document.getElementById(`new-${id}`) : document.getElementById(`msg-${id}-${want.seq}`);
      if (element && list.contains(element)) {
        pendingScrollRef.current = null;
        scrollIntoViewWithin(list, element, 'vertical', want.kind === 'divider' ? 'start' : 'center');
        if (want.kind === 'divider') requestAnimationFrame(markVisibleRead);
      } else if (index !== undefined) {
        const height = L.offsets[index + 1] - L.offsets[index];
        list.scrollTop = L.offsets[index] + rowsTop() - (want.kind === 'divider' ? 0 : (list.clientHeight - height) / 2);
      }
    } else if (followRef.current && !catchingRef.current && (L.items.length !== sizeRef.current.rows || L.offsets[L.items.length] !== sizeRef.current.height)) {
      // Only rows that came, went or changed size move a list that follows: the user's own slow
      // scrolling near the bottom redraws rows too, and must not be pulled back.
      scrollToBottom();
    }
    sizeRef.current = { rows: L.items.length, height: L.offsets[L.items.length] };
    // At the very top the browser anchors nothing: a page prepended there is stepped over by hand.
    const firstSeq = L.messages[0]?.seq ?? 0;
    const grownBy = list.scrollHeight - prependRef.current.height;
    if (firstSeq < prependRef.current.firstSeq && prependRef.current.height > 0 && grownBy > 0 && list.scrollTop < 40 && !want) list.scrollTop += grownBy;
    prependRef.current = { firstSeq, height: list.scrollHeight };
    // Rows drawn this pass are measured now: a tall row still counted at its estimate would move the
    // range, whose new rows would move it back, without end.
    if (measureRendered()) setMeasured((n) => n + 1);
    else setRange(computeRange());
  });

  // Row heights and the list's own size: measured as they change, with the bottom followed.
  useEffect(() => {
    const list = listRef.current;
    const rows = rowsRef.current;
    if (!list || !rows) return;
    const sizes = new ResizeObserver((entries) => {
      let changed = false;
      for (const e of entries) {
        const key = (e.target as HTMLElement).dataset.key;
        if (!key) continue;
        const height = e.borderBoxSize?.[0]?.blockSize ?? layoutHeight(e.target);
        if (heightsRef.current.get(key) !== height) {
          heightsRef.current.set(key, height);
          changed = true;
        }
      }
      if (changed) flushSync(() => setMeasured((n) => n + 1));
      else flushSync(() => setRange(computeRange()));
      if (followRef.current && !catchingRef.current && !pendingScrollRef.current && list.scrollHeight - list.scrollTop - list.clientHeight > 1) scrollToBottom();
    });
    sizes.observe(list);
    for (const child of rows.children) sizes.observe(child);
    const children = new MutationObserver((records) => {
      for (const r of records) {
        r.addedNodes.forEach((n) => n instanceof Element && sizes.observe(n));
        r.removedNodes.forEach((n) => n instanceof Element && sizes.unobserve(n));
      }
    });
    children.observe(rows, { childList: true });
    return () => {
      sizes.disconnect();
      children.disconnect();
    };
  }, [computeRange, scrollToBottom, setRange]);

  // The history, by a loader per opening and session.
  useEffect(() => {
    const loader = historyLoader({
      identity: () => clientStore.getSessionIdentity(),
      subscribe: (listener) => clientStore.subscribe(listener),
      change: setStatus,
      open: (signal) => clientStore.openConversation(id, false, signal),
      loaded: () => clientStore.getState().conversations[id]?.loaded ?? false,
    });
    void loader.start();
    return () => loader.dispose();
  }, [id, identity, loaderRun]);

  // The network back while the history could not load: one new load.
  const statusRef = useRef(status);
  statusRef.current = status;
  const restartIfStuck = useCallback(() => {
    const state = statusRef.current.state;
    if ((state === 'retrying' || state === 'failed') && !clientStore.getState().conversations[id]?.loaded) setLoaderRun((n) => n + 1);
  }, [id]);
  useEffect(() => {
    window.addEventListener('online', restartIfStuck);
    return () => window.removeEventListener('online', restartIfStuck);
  }, [restartIfStuck]);

  const painted = useRef(false);
  useEffect(() => markAgain(`tolmur:chat-open:${id}`), [id]);
  useEffect(() => {
    if (window_.loaded) markAgain(`tolmur:chat-shown:${id}`);
  }, [window_.loaded, id]);
  useLayoutEffect(() => {
    if (!painted.current && messages.length > 0 && (window_.cached || window_.loaded)) {
      painted.current = true;
      markAgain(`tolmur:chat-painted:${id}`);
    }
  });

  const jumpTo = useCallback(
    async (seq: number) => {
      followRef.current = false;
      const asked = clientStore.getSessionIdentity();
      try {
        const [found, ids] = await Promise.all([clientStore.ensureMessage(id, seq), topicIdSet(id)]);
        if (asked !== clientStore.getSessionIdentity() || !listRef.current) return;
        const m = clientStore.getState().conversations[id]?.messages.find((x) => x.seq === seq);
        if (!found || !m) {
          showToast(byLanguage('Mensaje no disponible. Intenta de nuevo.', 'Message unavailable. Try again.'));
          return;
        }
        followRef.current = false;
        pendingScrollRef.current = { kind: 'centre', seq };
        setFilter((f) => topicToShow(m, f, ids));
        setJumped((set) => (set.has(seq) ? set : new Set([...set, seq])));
        setHighlight(seq);
        clearTimeout(highlightTimer.current);
        highlightTimer.current = setTimeout(() => setHighlight(null), HIGHLIGHT_MS);
      } catch (error) {
        if (asked === clientStore.getSessionIdentity() && listRef.current) showToast(errorText(error));
      }
    },
    [id],
  );
  useEffect(() => () => clearTimeout(highlightTimer.current), []);

  // Opening: the conversation's tasks and pins, then the asked jump.
  useEffect(() => {
    clientStore.loadIssues({ conversationId: id }).catch(() => {});
    clientStore.loadPins(id).catch(() => {});
    if (start.m !== null) void jumpTo(start.m);
  }, [id, jumpTo, start.m]);

  // A move to this conversation's address with a message to show.
  useEffect(() => {
    const onMove = () => {
      if (location.pathname !== `/c/${id}`) return;
      const seq = jumpSeqOf(location.search);
      if (seq === null) return;
      focusPane(id);
      void jumpTo(seq);
    };
    window.addEventListener('tolmur:navigate', onMove);
    window.addEventListener('popstate', onMove);
    return () => {
      window.removeEventListener('tolmur:navigate', onMove);
      window.removeEventListener('popstate', onMove);
    };
  }, [id, jumpTo]);

  // The address's `issue` opens that task over the conversation, at opening and on later moves here;
  // closing it takes the task out of the address.
  useEffect(() => {
    if (embedded) return;
    const ownAddress = () => location.pathname === `/c/${id}`;
    const openAsked = (query: string) => {
      const issueId = new URLSearchParams(query).get('issue');
      if (!issueId) return;
      openIssueDetail(issueId, () => {
        if (ownAddress() && new URLSearchParams(location.search).get('issue') === issueId) navigate(`/c/${id}`, true);
      });
    };
    openAsked(search || (ownAddress() ? location.search : ''));
    const onMove = () => {
      if (ownAddress()) openAsked(location.search);
    };
    window.addEventListener('tolmur:navigate', onMove);
    window.addEventListener('popstate', onMove);
    return () => {
      window.removeEventListener('tolmur:navigate', onMove);
      window.removeEventListener('popstate', onMove);
    };
    // Read once per conversation: later moves come through the page events.
  }, [id]);

  // Catching up to the first unread message.
  useEffect(() => {
    if (!catching || !entry || !window_.loaded || window_.loading || fetchingOlder || unreadFailed || !topics.ready) return;
    const target = firstUnreadTarget(messages, entry.readFrom, entry.unread, window_.hasMore);
    if (target === 'older') {
      setFetchingOlder(true);
      clientStore.loadOlder(id).then((more) => {
        setFetchingOlder(false);
        if (!more) setUnreadFailed(true);
      });
      return;
    }
    if (target === null) {
      setUnreadFailed(true);
      return;
    }
    catchingRef.current = false;
    setCatching(false);
    if (target.topicId && activeIds.has(target.topicId)) setFilter(target.topicId);
    setDividerSeq(target.seq);
    pendingScrollRef.current = { kind: 'divider' };
  }, [catching, entry, window_.loaded, window_.loading, window_.hasMore, messages, fetchingOlder, unreadFailed, topics.ready, activeIds, id]);

  const retryUnread = () => {
    setCatching(true);
    catchingRef.current = true;
    followRef.current = false;
    setUnreadFailed(false);
    clientStore.openConversation(id, true).catch(() => setUnreadFailed(true));
  };

  // Read marking when the numbers move, and on focus and visibility changes.
  useEffect(() => {
    if ((conversation.unread ?? 0) > 0 && window_.loaded && !catching && document.visibilityState === 'visible') markVisibleRead();
  }, [lastMessageSeq, conversation.unread, window_.loaded, catching, markVisibleRead]);
  useEffect(() => {
    const again = () => {
      if (document.visibilityState === 'visible' && !catchingRef.current) requestAnimationFrame(markVisibleRead);
    };
    window.addEventListener('focus', again);
    document.addEventListener('visibilitychange', again);
    return () => {
      window.removeEventListener('focus', again);
      document.removeEventListener('visibilitychange', again);
    };
  }, [markVisibleRead]);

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

  // End and Alt+↓ go to the latest; scroll keys count as the user's own scrolling.
  const activePane = !pane || pane.active;
  useEffect(() => {
    if (!activePane) return;
    const onKey = (event: KeyboardEvent) => {
      const inField = isTextField(event.target);
      if (SCROLL_KEYS.has(event.key) && !inField) lastUserScrollRef.current = Date.now();
      if (embedded || inField || document.querySelector('.modal, .ctx-menu')) return;
      if ((event.key === 'End' && !event.altKey && !event.ctrlKey && !event.metaKey) || (event.key === 'ArrowDown' && event.altKey)) {
        event.preventDefault();
        jumpLatest();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [activePane, embedded, jumpLatest]);

  // The frame's search key opens the search of the conversation in front.
  useEffect(() => {
    if (!activePane || embedded) return;
    const open = () => setSearching(true);
    window.addEventListener('tolmur:chat-search', open);
    return () => window.removeEventListener('tolmur:chat-search', open);
  }, [activePane, embedded]);
  const closeSearch = useCallback(() => {
    setSearching(false);
    // Back to writing, or to the messages where nothing can be written.
    (mainRef.current?.querySelector<HTMLElement>('.composer textarea') ?? listRef.current)?.focus();
  }, []);

  const userScrolled = () => {
    lastUserScrollRef.current = Date.now();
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

  const divider = (
    <div id={`new-${id}`} className="conv-divider" role="separator">
      <span>
        {shownFilter === allTopicsFilter || !generalMode
          ? (entry?.unread ?? 0) === 1
            ? translate('chat.newMessagesOne')
            : translate('chat.newMessages', { n: entry?.unread ?? 0 })
          : translate('chat.newHere')}
      </span>
    </div>
  );
  const pinSet = useMemo(() => new Set(pins ?? []), [pins]);
  const rowData = useRowData(data);
  const onJump = useCallback((seq: number) => void jumpTo(seq), [jumpTo]);
  // One quote object per quoted message and people list, so rows that did not change are not redrawn.
  const quotes = useMemo(() => new WeakMap<Message, { m: Message; author: string | null }>(), [data.people]);
  const quotedOf = (q: Message) => {
    let quote = quotes.get(q);
    if (!quote) {
      quote = { m: q, author: personById(data, q.authorId)?.name ?? null };
      quotes.set(q, quote);
    }
    return quote;
  };
  const canPost = conversation.canPost !== false;
  const actions = reactionActionsOn(data);
  const selectable = !embedded && !isAssistantDirect(conversation);
  const clearSelection = useCallback(() => setSelected(noIds), []);
  const toggleSelect = useCallback((m: Message) => {
    setSelected((now) => {
      const next = new Set(now);
      if (!next.delete(m.id)) next.add(m.id);
      return next;
    });
  }, []);
  const parts = useMemo(() => selectionParts(messages, selected, me), [messages, selected, me]);
  const selection: MessageSelection = {
    ids: selected,
    forwardable: parts.forwardable.length,
    deletable: parts.deletable.length,
    toggle: toggleSelect,
    clear: clearSelection,
    forward: () => openForwardDialog(parts.forwardable, clearSelection),
    copy: () => void copyWithToast(selectionText(data, parts.forwardable), translate('sel.copied', { n: parts.forwardable.length })),
    remove: () => {
      const others = messages.filter((m) => selected.has(m.id) && !m.deletedAt).length - parts.deletable.length;
      void deleteSelection(parts.deletable, others).then((ran) => ran && clearSelection());
    },
  };
  // The assistant's side panel: outside embedded views and the assistant's own chat.
  const offersSide = !embedded && !isAssistantDirect(conversation);
  const [side, setSide] = useState(false);
  // Once opened in this view, a closed panel is offered again over the composer.
  const [sideOpened, setSideOpened] = useState(false);
  if (side && !sideOpened) setSideOpened(true);
  const [sideQuotes, setSideQuotes] = useState<SideQuote[]>([]);
  const [sideRequest, setSideRequest] = useState<SidePanelRequest | null>(null);
  const requestKey = useRef(0);
  const closeSide = useCallback(() => {
    setSide(false);
    setSideQuotes([]);
    setSideRequest(null);
  }, []);
  const askQx = useCallback((m: Message) => {
    const author = m.authorId === me ? translate('common.youShort') : (personById(data, m.authorId)?.name ?? '');
    setSideQuotes((now) => (now.some((q) => q.id === m.id) ? now : [...now, { id: m.id, author, text: cutCodeUnits(shownBody(m), QUOTE_CHARS) }]));
    setSide(true);
  }, [me, data]);
  const openSuggestions = () => {
    const ids = messages.filter((m) => selected.has(m.id)).map((m) => m.id).slice(-MAX_SUGGEST_IDS);
    const onAsk = (text: string, askIds: string[]) => {
      setSide(true);
      setSideRequest({ key: ++requestKey.current, kind: 'ask', text, ids: askIds });
    };
    void import('../assistant/SuggestRepliesPanel').then(({ SuggestRepliesPanel }) =>
      openOverlay((close) => <SuggestRepliesPanel source={conversationSource(id)} messageIds={ids} host={host} onAsk={onAsk} onClose={close} />),
    );
  };
  const lastText = useMemo(() => {
    for (let i = messages.length - 1; i >= 0; i--) if (!messages[i].deletedAt && isTextMessage(messages[i])) return messages[i];
    return null;
  }, [messages]);
  useEffect(() => installSelectionWatcher(), []);
  const startEdit = useCallback((m: Message) => setEditing({ messageId: m.id, text: shownBody(m) }), []);
  const onForward = useCallback((m: Message) => openForwardDialog([m]), []);
  // A side chat opens beside the messages; a thread, and any branch seen from an embedded view, opens in full.
  const openBranch = useCallback((c: Conversation) => (isSideChat(c) && !embedded ? setSideId(c.id) : navigate(`/c/${c.id}`)), [embedded]);
  const branches = useMemo(() => (embedded ? null : branchesByMessage(data, id)), [embedded, data, id]);
  const branchDialogs = embedded
    ? {}
    : {
        onDerive: (m: Message) => openOverlay((close) => <DeriveThreadDialog conv={conversation} message={m} onClose={close} />),
        onSideChat: (m: Message) => openOverlay((close) => <NewSideChatDialog conv={conversation} message={m} onClose={close} onOpened={setSideId} />),
      };
  const onAskQx = offersSide ? askQx : undefined;
  const menuContext = useRef({ data, conversation, canReact: canPost, actions, selectable, pinned: (m: Message) => pinSet.has(m.id), selection, onReply: setReply, onEdit: startEdit, onForward, onAskQx, ...branchDialogs });
  menuContext.current = { data, conversation, canReact: canPost, actions, selectable, pinned: (m: Message) => pinSet.has(m.id), selection, onReply: setReply, onEdit: startEdit, onForward, onAskQx, ...branchDialogs };
  const menuFor = useCallback((m: Message, at: { x: number; y: number }) => messageMenuItems(m, at, menuContext.current), []);
  const onMenu = useCallback((m: Message, at: { x: number; y: number }) => openContextMenu(at.x, at.y, menuFor(m, at)), [menuFor]);
  const allowThreads = !embedded && threadsAllowed(data, conversation);
  const rowActions = useMemo<RowActions>(() => ({
    react: (m, emoji, on) => void reactToMessage(m, emoji, on, { actions: menuContext.current.actions }),
    picker: (m, at) => openReactionPicker(at.x, at.y, (emoji) => void reactToMessage(m, emoji, true, { actions: menuContext.current.actions }), { quick: true, actions: menuContext.current.actions }),
    copy: (m) => void copyFullMessage(m),
    reply: (m) => {
      setReply(m);
      rootRef.current?.querySelector<HTMLTextAreaElement>('.composer textarea')?.focus();
    },
    forward: onForward,
    toggleSelect,
    saveEdit: (m, text) => {
      setEditing(null);
      saveEdit(m, text);
    },
    cancelEdit: () => setEditing(null),
    ...(allowThreads ? { derive: (m: Message) => menuContext.current.onDerive?.(m) } : {}),
  }), [onForward, toggleSelect, allowThreads]);
  const editLast = () => {
    const last = [...messages].reverse().find((m) => m.authorId === me && !m.deletedAt && isTextMessage(m) && !isViewOnce(m));
    if (!last) return false;
    startEdit(last);
    return true;
  };
  // Escape clears a selection, unless a dialog or a menu takes it.
  const hasSelection = selected.size > 0;
  useEffect(() => {
    if (!hasSelection) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !document.querySelector('.modal, .ctx-menu')) clearSelection();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [hasSelection, clearSelection]);
  useEffect(() => installDragTracking(document), []);
  useEffect(() => () => clearTimeout(dropTimer.current), []);
  const dropProps = canPost
    ? {
        onDragOver: (event: ReactDragEvent) => {
          if (!dropTarget.current || !onFileDragOver(event)) return;
          setDropHint(true);
          clearTimeout(dropTimer.current);
          dropTimer.current = setTimeout(() => setDropHint(false), DROP_HINT_MS);
        },
        onDragLeave: (event: ReactDragEvent) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDropHint(false);
        },
        onDrop: (event: ReactDragEvent) => {
          setDropHint(false);
          if (!dropTarget.current || !isFileDrag(event.dataTransfer)) return;
          event.preventDefault();
          const files = filesFromTransfer(event.dataTransfer);
          if (files.length > 0) dropTarget.current(files);
        },
      }
    : {};
  const renderItem = (item: ListItem): ReactNode => {
    if (item.type === 'day') return <div className="conv-day">{formatDayLabel(item.at)}</div>;
    if (item.type === 'new') return divider;
    if (item.type === 'pending') {
      const p = item.p;
      return <PendingRow p={p} data={data} onRetry={() => void clientStore.retry(p.clientMessageId)} onDiscard={() => void clientStore.discard(p.clientMessageId)} />;
    }
    if (item.type === 'links') {
      return <LinkGroup d={rowData} msgs={item.msgs} menuFor={menuFor} onExpand={() => setExpandedLinks((keys) => new Set([...keys, item.key]))} />;
    }
    const m = item.m;
    if (m.kind === 'system') return <SystemMessage m={m} highlight={highlight === m.seq} onIssue={(issueId) => openIssueDetail(issueId)} canPost={canPost} live={m.seq > start.liveFrom} onReply={setReply} />;
    if (isAssistantActionsMessage(m, assistantUserId)) return <AssistantActionsMessage m={m} />;
    const author = personById(data, m.authorId);
    const quoted = m.replyTo ? byId.get(m.replyTo) : undefined;
    return (
      <MessageRow
        m={m}
        cont={item.cont}
        author={author}
        orgName={(author?.orgId && orgById(data, author.orgId)?.name) || null}
        mine={m.authorId === me}
        direct={conversation.kind === 'direct'}
        highlight={highlight === m.seq}
        pinned={pinSet.has(m.id)}
        mentionsMe={mentionsMe(data, m)}
        quoted={quoted && quotedOf(quoted)}
        onJump={onJump}
        data={rowData}
        canReact={canPost}
        actions={actions}
        onMenu={onMenu}
        rowActions={rowActions}
        selectable={selectable}
        selected={selected.has(m.id)}
        selecting={hasSelection}
        editing={editing?.messageId === m.id ? editing.text : null}
        branches={branches?.get(m.id)}
        onOpenBranch={openBranch}
        linkMode={conversation.linkPreviews ?? 'large'}
      />
    );
  };

  const loading = window_.loading && !window_.loaded;
  const filterName = shownFilter && shownFilter !== allTopicsFilter ? (topics.list.find((t) => t.id === shownFilter)?.name ?? '') : translate('topic.general');
  const nothingShown = window_.loaded && (shownFilter !== null || generalMode) && !messages.some((m) => isShown(m, { filter: shownFilter, activeTopicIds: activeIds, showActivity, jumped, issues }));
  const pill = snapshot !== null && !scrollState.bottom ? Math.max(0, lastMessageSeq - snapshot) : 0;
  const next = filterUnread === 0 ? nextPendingTopic(topics.list, counts, shownFilter) : null;
  const showNewAbove = scrollState.lineAbove && entry !== null && dividerSeq !== null && filterUnread > 0;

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
    const first = items.find((i) => i.type === 'msg' && i.m.seq > (entry?.readFrom ?? 0));
    if (first?.type === 'msg') void jumpTo(first.m.seq);
    else showToast(byLanguage('No hay pendientes en este filtro. Elige Todo para ver otros temas.', 'No unread messages in this filter. Choose All to see other topics.'));
  };

  const rendered = items.slice(range.start, range.end);
  const total = offsets[items.length];
  const sideChat = sideId ? (data.conversations.find((c) => c.id === sideId) ?? null) : null;
  const sideAnchor = sideChat?.parentMessageId ? (messages.find((m) => m.id === sideChat.parentMessageId) ?? null) : null;
  const classes = ['conv', sideChat ? 'has-side' : 'no-panel', embedded ? 'is-embedded' : ''].filter(Boolean).join(' ');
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
        {searching ? <ChatSearch conv={conversation} onJump={onJump} onClose={closeSearch} scroller={listRef} /> : null}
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
            <div className="conv-lines">
              {loading ? <p className="conv-line muted">{translate('common.loading')}</p> : null}
              {status.state === 'retrying' ? <p className="conv-line muted">{'⟳ '}{translate('chat.reconnecting')}</p> : null}
              {status.state === 'failed' && !window_.loaded ? (
                <p className="conv-line error">
                  {status.error ? errorText(status.error) : translate('err.updating')}{' '}
                  <button type="button" className="link-btn" onClick={() => setLoaderRun((n) => n + 1)}>
                    {translate('chat.retry')}
                  </button>
                </p>
              ) : null}
              {unreadFailed ? (
                <p className="conv-line error">
                  {translate('chat.unreadLoadFailed')}{' '}
                  <button type="button" className="link-btn" onClick={retryUnread}>
                    {translate('chat.retryUnread')}
                  </button>
                </p>
              ) : null}
              {window_.loaded && !window_.hasMore && (conversation.historyFromSeq ?? 0) > 0 ? <p className="conv-line muted">{translate('chat.lateJoin')}</p> : null}
              {window_.loaded && window_.hasMore ? <p className="conv-line muted">{window_.loading ? translate('chat.loadingOlder') : '·'}</p> : null}
              {nothingShown ? <p className="conv-line muted">{translate('topic.empty', { name: filterName })}</p> : null}
            </div>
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
          <JumpControls
            mentions={!scrollState.bottom ? mentionSeqs.length : 0}
            onMention={() => mentionSeqs.length && void jumpTo(mentionSeqs[0])}
            latest={scrollState.far || pill > 0}
            pill={pill}
            onLatest={jumpLatest}
            newAbove={showNewAbove ? filterUnread : 0}
            onNewAbove={goToNewAbove}
            next={next && !showNewAbove ? { name: next.key ? (topics.list.find((t) => t.id === next.key)?.name ?? '') : translate('topic.general'), n: next.n } : null}
            onNext={goToNext}
          />
        </div>
        <MessageSelectionBar
          n={selected.size}
          onClear={clearSelection}
          onForward={parts.forwardable.length > 0 ? selection.forward : undefined}
          onCopy={parts.forwardable.length > 0 ? selection.copy : undefined}
          onDelete={selection.remove}
          deletable={parts.deletable.length}
          onAsk={offersSide ? openSuggestions : undefined}
        />
        {emptySide ? <p className="conv-line muted side-empty">{'💬 '}{translate('side.emptyChat')}</p> : null}
        {quickReplies ? (
          <SideQuickReplies
            onSend={(text) => {
              followRef.current = true;
              void clientStore.send(id, text);
            }}
            onAsk={() => openOverlay((close) => <AddPeopleDialog conversationId={id} onClose={close} />)}
          />
        ) : null}
        <TypingLine entries={typing} people={(userId) => personById(data, userId)?.name ?? ''} />
        <AssistantThinking conversationId={id} inDm={isAssistantDirect(conversation)} />
        {isAssistantDirect(conversation) ? <AiConsentBanner /> : null}
        {offersSide && sideOpened && !side ? (
          <div className="row qx-continue-row">
            <button type="button" className="link-btn small qx-continue" onClick={() => setSide(true)}>
              {`✨ ${translate('qxs.continue')}`}
            </button>
          </div>
        ) : null}
        {canPost && offersSide && lastText && lastText.authorId !== me ? (
          <Suspense fallback={null}>
            <ReplyForMeButton source={conversationSource(id)} host={host} />
          </Suspense>
        ) : null}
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
            onAskSide={(person, about) => openOverlay((close) => <NewSideChatDialog conv={conversation} message={about} initialUserIds={[person.id]} onClose={close} onOpened={setSideId} />)}
            onBlankChange={setComposerBlank}
          />
        ) : (
          <p className="conv-readonly muted">{translate('chat.readOnly')}</p>
        )}
      </div>
      {side && offersSide ? (
        <Suspense fallback={null}>
          <AssistantSidePanel
            source={conversationSource(id)}
            chatName={title}
            quoted={sideQuotes}
            onClearQuote={(quoteId) => setSideQuotes((now) => (quoteId ? now.filter((q) => q.id !== quoteId) : []))}
            host={host}
            onClose={closeSide}
            onJump={(messageId) => {
              const target = byId.get(messageId);
              if (target) void jumpTo(target.seq);
            }}
            request={sideRequest}
          />
        </Suspense>
      ) : null}
      {sideChat ? (
        <aside className="side-panel">
          <ConversationScreen key={sideChat.id} id={sideChat.id} embedded={{ onClose: () => setSideId(null), anchor: sideAnchor, onSeeAnchor: sideAnchor ? () => void jumpTo(sideAnchor.seq) : undefined }} />
        </aside>
      ) : null}
      {sideChat?.parentMessageId ? <SideChatConnector host={rootRef.current} anchorId={sideChat.parentMessageId} color={personColor(sideAnchor?.authorId)} /> : null}
      {embedded || pane || sideChat ? null : <ConversationDetails conversation={conversation} />}
    </div>
  );
}

/** What the in-call chat loads on demand. */
export const conversationScreenModule = { ConversationScreen };
