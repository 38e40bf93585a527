// The rows of the message list: what each item of the list shows, and what a message row's menu
// and actions do.
import { useCallback, useMemo, useRef, useState, type Dispatch, type ReactNode, type RefObject, type SetStateAction } from 'react';
import { AssistantActionsMessage, isAssistantActionsMessage } from '../../assistant';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { assistantUserId, formatDayLabel, isAssistantDirect, isSideChat, orgById, personById } from '../../frame/kit';
import { openContextMenuOf, type MenuItem } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { openIssueDetail } from '../../tasks';
import { LinkGroup } from '../links/LinkGroup';
import { mentionsMe } from '../messages/MessageBody';
import { copyFullMessage, isTextMessage, isViewOnce, saveEdit, shownBody } from '../messages/messageActions';
import type { MessageSelection } from '../messages/messageMenu';
import { MessageRow, PendingRow, type RowActions } from '../messages/MessageRow';
import { openReactionPicker } from '../messages/reactionPicker';
import { reactionActionsOn, reactToMessage } from '../messages/reactions';
import { useRowData } from '../messages/rowData';
import { SystemMessage } from '../messages/SystemMessage';
import { openForwardDialog } from '../share/openForwardDialog';
import { openDeriveThread, openNewSideChat } from '../threads/openBranchDialogs';
import { branchesByMessage, threadsAllowed } from '../threads/threads';
import type { ListItem, MessageIndex } from './messageList';

// A message's menu is needed only once one is opened.
const loadMessageMenu = () => import('../messages/messageMenu');

interface RowItemsOptions {
  id: string;
  data: Bootstrap;
  conversation: Conversation;
  messages: readonly Message[];
  embedded: boolean;
  pins: readonly string[] | undefined;
  byId: MessageIndex;
  highlightSeq: number | null;
  /** System messages above this seq arrived while the user was looking. */
  liveFrom: number;
  canPost: boolean;
  /** The unread divider. */
  divider: ReactNode;
  rootRef: RefObject<HTMLDivElement | null>;
  jumpTo: (seq: number) => Promise<boolean>;
  setReply: (m: Message | null) => void;
  setExpandedLinks: Dispatch<SetStateAction<ReadonlySet<string>>>;
  selected: ReadonlySet<string>;
  hasSelection: boolean;
  toggleSelect: (m: Message) => void;
  selection: MessageSelection;
  onAskQx: ((m: Message) => void) | undefined;
  setSideId: (id: string) => void;
  /** The message the open side chat hangs from. */
  sideAnchorId: string | null | undefined;
}

export function useRowItems(options: RowItemsOptions) {
  const { id, data, conversation, messages, embedded, pins, byId, highlightSeq, liveFrom, canPost, divider, rootRef, jumpTo, setReply, setExpandedLinks } = options;
  const { selected, hasSelection, toggleSelect, selection, onAskQx, setSideId, sideAnchorId } = options;
  const me = data.me.id;
  const [editing, setEditing] = useState<{ messageId: string; text: string } | null>(null);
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
  const actions = reactionActionsOn(data);
  const selectable = !embedded && !isAssistantDirect(conversation);
  const startEdit = useCallback((m: Message) => setEditing({ messageId: m.id, text: shownBody(m) }), []);
  const onForward = useCallback((m: Message) => openForwardDialog([m]), []);
  // A side chat opens beside the messages; a thread, and any branch seen from an embedded view, opens in full.
  const openBranch = useCallback((c: Conversation) => (isSideChat(c) && !embedded ? setSideId(c.id) : navigate(`/c/${c.id}`)), [embedded]);
  const branches = useMemo(() => (embedded ? null : branchesByMessage(data, id)), [embedded, data, id]);
  const branchDialogs = embedded
    ? {}
    : {
        onDerive: (m: Message) => openDeriveThread(conversation, m),
        onSideChat: (m: Message) => openNewSideChat({ conv: conversation, message: m, onOpened: setSideId }),
      };
  const menuContext = useRef({ data, conversation, canReact: canPost, actions, selectable, embedded, pinned: (m: Message) => pinSet.has(m.id), selection, onReply: setReply, onEdit: startEdit, onForward, onAskQx, ...branchDialogs });
  menuContext.current = { data, conversation, canReact: canPost, actions, selectable, embedded, pinned: (m: Message) => pinSet.has(m.id), selection, onReply: setReply, onEdit: startEdit, onForward, onAskQx, ...branchDialogs };
  const menuFor = useCallback((m: Message, at: { x: number; y: number }): Promise<MenuItem[]> => {
    // The menu is built from the view as it was when asked, not when its module arrives.
    const context = menuContext.current;
    return loadMessageMenu().then((menu) => menu.messageMenuItems(m, at, context));
  }, []);
  const onMenu = useCallback((m: Message, at: { x: number; y: number }) => openContextMenuOf(at.x, at.y, menuFor(m, at)), [menuFor]);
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
    if (m.kind === 'system') return <SystemMessage m={m} highlight={highlightSeq === m.seq} onIssue={(issueId) => openIssueDetail(issueId)} canPost={canPost} live={m.seq > liveFrom} onReply={setReply} />;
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
        highlight={highlightSeq === m.seq}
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
        embedded={embedded}
        anchor={m.id === sideAnchorId}
      />
    );
  };

  return { renderItem, onJump, openBranch, editLast };
}
