import { memo, type MouseEvent, type ReactNode } from 'react';
import { quickReactions } from '../../core/contract/constants';
import type { Bootstrap, Message, Person } from '../../core/entities';
import type { OutboxItem } from '../../core/store/state';
import { currentLocale, translate } from '../../frame/i18n';
import { meAsPerson, PersonAvatar, personColorVar, ShownName, tasksAllowed } from '../../frame/kit';
import { byPlace, messageBarEntries, messageBarPlace, messageTaskLink } from '../../frame/extensions';
import { openPersonMenuBelow } from '../../frame/person/personMenu';
import { clientStore } from '../../core/store/clientStore';
import { cutCodeUnits } from '../../core/helpers';
import { AttachmentsView } from '../../files';
import { openOverlayFrom } from '../../frame/overlays';
import { MessageBody } from './MessageBody';
import { DerivedFromNotice } from '../threads/LineageBar';
import { SideChatChips, ThreadChips } from '../threads/ThreadChips';
import { MessageTopicTag } from '../topics/TopicTag';
import { setTopicFromMenu } from '../topics/topicMenus';
import { messageActionContext } from './messageActionContext';
import type { MessageBranches } from '../threads/threads';
import type { Conversation } from '../../core/entities';
import { ViewOnceMessage } from './ViewOnce';
import { ForwardedTag } from '../share/ForwardedTag';
import { MessageEditor } from './MessageEditor';
import { isTextMessage, isViewOnce, shownBody } from './messageActions';
import { isEmojiOnly } from './messageRules';
import { MessageLinkPreviews } from '../links/LinkPreviews';
import type { LinkPreviewMode } from '../../core/store/messageRequests';
import { ReactionsBar } from './ReactionsBar';
import { loadNewIssueDialog } from '../../tasks';

const QUOTE_UNITS = 120;

/** The new-task dialog of the message's conversation with the task a voice note suggests; none where I may not make tasks. */
function voiceNoteTask(data: Bootstrap, conversationId: string): ((title: string) => void) | undefined {
  const conversation = data.conversations.find((c) => c.id === conversationId);
  if (!conversation || !tasksAllowed(data, conversation)) return undefined;
  return (title) =>
    void openOverlayFrom(
      () => loadNewIssueDialog(),
      (dialogs, close) => <dialogs.NewIssueDialog onClose={close} conversationId={conversationId} defaultTitle={title} />,
    );
}

// One formatter per language: making one costs more than drawing a row.
const clocks = new Map<string, Intl.DateTimeFormat>();

export function timeOf(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  const locale = currentLocale();
  let clock = clocks.get(locale);
  if (!clock) {
    clock = new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' });
    clocks.set(locale, clock);
  }
  return clock.format(at);
}

export interface MessageRowProps {
  m: Message;
  cont: boolean;
  /** Null for someone no longer known here. */
  author: Person | null;
  /** The author's organization name, when known. */
  orgName: string | null;
  mine: boolean;
  direct: boolean;
  highlight: boolean;
  pinned: boolean;
  mentionsMe: boolean;
  /** The quoted message when it is loaded, with its author's name. */
  quoted: { m: Message; author: string | null } | undefined;
  onJump: (seq: number) => void;
  data: Bootstrap;
  canReact: boolean;
  actions: boolean;
  /** Opens the message's menu at the pointer. */
  onMenu: (m: Message, at: { x: number; y: number }) => void;
  /** The row's own actions; absent where rows only show. */
  rowActions?: RowActions;
  /** Shift+click and the check button pick this row. */
  selectable?: boolean;
  selected?: boolean;
  /** A selection exists: a click on the check button adds to it. */
  selecting?: boolean;
  /** The text the inline editor starts from, while this row is edited. */
  editing?: string | null;
  /** The threads and side chats that grew from this message, and how one opens. */
  branches?: MessageBranches;
  onOpenBranch?: (c: Conversation) => void;
  /** How the conversation shows link previews; none are drawn without it. */
  linkMode?: LinkPreviewMode;
  /** The row is in a side chat shown inside another conversation. */
  embedded?: boolean;
  /** The message the open side chat is about. */
  anchor?: boolean;
}

/** What the action bar, the check button and the inline editor of a row do; one object for every row of a view. */
export interface RowActions {
  react: (m: Message, emoji: string, on: boolean) => void;
  picker: (m: Message, at: { x: number; y: number }) => void;
  copy: (m: Message) => void;
  reply: (m: Message) => void;
  forward: (m: Message) => void;
  toggleSelect: (m: Message) => void;
  saveEdit: (m: Message, text: string) => void;
  cancelEdit: () => void;
  /** Starts a thread from the message; absent where threads are not allowed. */
  derive?: (m: Message) => void;
}

const QUICK_BAR = 3;

/** A bar button's text without the icon that leads it in the dictionaries: the button shows the icon itself. */
const withoutIcon = (text: string) => text.split(' ').slice(1).join(' ');

/** A button of the bar, with its place among the others. */
interface BarButton {
  order: number;
  key: string;
  node: ReactNode;
}

function ActionBar({ m, me, canPost, embedded, onMenu, act, data }: { m: Message; me: string; canPost: boolean; embedded: boolean; onMenu: MessageRowProps['onMenu']; act: RowActions; data: Bootstrap }) {
  const once = isViewOnce(m);
  const ctx = messageActionContext(m, data, canPost, embedded);
  const below = (event: MouseEvent<HTMLButtonElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    return { x: box.left, y: box.bottom + 4 };
  };
  const button = (order: number, key: string, icon: string, label: string, run: (anchor: HTMLButtonElement, event: MouseEvent<HTMLButtonElement>) => void, className = '') => ({
    order,
    key,
    node: (
      <button key={key} type="button" className={`icon-btn${className ? ` ${className}` : ''}`} title={label} aria-label={label} onClick={(event) => run(event.currentTarget, event)}>
        {icon}
      </button>
    ),
  });
  const own: BarButton[] = [
    ...(canPost
      ? [
          button(messageBarPlace.react, 'react', '☺', translate('react.add'), (_b, event) => act.picker(m, below(event))),
          ...quickReactions.slice(0, QUICK_BAR).map((emoji) => {
            const on = !(m.reactions ?? []).some((r) => r.emoji === emoji && r.userIds.includes(me));
            return { order: messageBarPlace.quick, key: emoji, node: <button key={emoji} type="button" className="icon-btn msg-quick" aria-label={emoji} onClick={() => act.react(m, emoji, on)}>{emoji}</button> };
          }),
        ]
      : []),
    ...(!once ? [button(messageBarPlace.copy, 'copy', '⧉', translate('common.copy'), () => act.copy(m))] : []),
    ...(canPost ? [button(messageBarPlace.reply, 'reply', '↩', translate('menu.reply'), () => act.reply(m))] : []),
    ...(!once ? [button(messageBarPlace.forward, 'forward', '↪', translate('menu.forward'), () => act.forward(m))] : []),
    ...(!once && act.derive ? [button(messageBarPlace.thread, 'derive', '💬', withoutIcon(translate('derive.action')), () => act.derive?.(m), 'msg-derive')] : []),
    ...(canPost && !embedded && !once && isTextMessage(m)
      ? [button(messageBarPlace.topic, 'topic', '🏷', translate('topic.set'), (anchor) => setTopicFromMenu(anchor, m, clientStore.getState().topics[m.conversationId] ?? []), 'msg-topic')]
      : []),
    button(messageBarPlace.menu, 'menu', '⋯', translate('menu.open'), (_b, event) => onMenu(m, below(event)), 'msg-more'),
  ];
  const contributed: BarButton[] = ctx
    ? messageBarEntries.entries(ctx).map((entry) => button(entry.order, entry.id, entry.icon, withoutIcon(entry.label()), (anchor) => entry.run(ctx, anchor), 'msg-entry'))
    : [];
  return (
    <div className="msg-actions" role="toolbar" aria-label={translate('menu.open')}>
      {byPlace(own, contributed).map((b) => b.node)}
    </div>
  );
}

/** One message of someone, with its author line unless it continues the previous one. */
export const MessageRow = memo(function MessageRow({ m, cont, author, orgName, mine, direct, highlight, pinned, mentionsMe, quoted, onJump, data, canReact, actions, onMenu, rowActions, selectable, selected, selecting, editing, branches, onOpenBranch, linkMode, embedded = false, anchor = false }: MessageRowProps) {
  const classes = ['msg', cont ? 'cont' : '', selected ? 'is-selected' : '', highlight ? 'is-highlight' : '', pinned ? 'is-pinned' : '', anchor ? 'is-anchor' : '', mentionsMe ? 'mentions-me' : ''].filter(Boolean).join(' ');
  const body = shownBody(m);
  const pickable = !!rowActions && !!selectable && !m.deletedAt && isTextMessage(m);
  const isEditing = typeof editing === 'string' && !!rowActions;
  const TaskLink = messageTaskLink.get();
  return (
    <div
      id={`msg-${m.conversationId}-${m.seq}`}
      data-mid={m.id}
      data-seq={m.seq}
      className={classes}
      tabIndex={rowActions ? -1 : undefined}
      onContextMenu={m.deletedAt ? undefined : (event: MouseEvent) => {
        event.preventDefault();
        onMenu(m, { x: event.clientX, y: event.clientY });
      }}
      onMouseDown={pickable ? (event: MouseEvent) => {
        // Shift picks the row rather than selecting text up to it.
        if (event.shiftKey) event.preventDefault();
      } : undefined}
      onClick={pickable ? (event: MouseEvent) => {
        if (!event.shiftKey || (event.target as HTMLElement).closest('button, a, textarea, input')) return;
        event.preventDefault();
        rowActions.toggleSelect(m);
      } : undefined}
    >
      {pickable ? (
        <button
          type="button"
          className={`msg-check${selecting ? ' is-on' : ''}`}
          role="checkbox"
          aria-checked={!!selected}
          aria-label={translate('sel.toggle')}
          title={translate('qxs.selectHint')}
          onClick={() => rowActions.toggleSelect(m)}
        >
          {selected ? '☑' : '☐'}
        </button>
      ) : null}
      <div className="msg-gutter">{cont ? null : <PersonAvatar person={author} size={34} />}</div>
      <div className="msg-main">
        {cont ? null : (
          <div className="msg-meta small">
            {author && !direct && !mine ? (
              // Out of the Tab order like the row's other controls: the list is one stop, its rows are reached by click or arrows.
              <button type="button" className="msg-author" tabIndex={-1} style={{ color: personColorVar(m.authorId) }} onClick={(event) => openPersonMenuBelow(event.currentTarget, author)}>
                <ShownName name={author.name} />
              </button>
            ) : (
              <b className="msg-author" style={direct || mine ? undefined : { color: personColorVar(m.authorId) }}>
                <ShownName name={author?.name ?? translate('chat.formerParticipant')} />
              </b>
            )}
            {orgName ? <span className="muted">{orgName}</span> : author?.guest ? <span className="muted">{translate('common.guest')}</span> : null}
            <time className="muted" dateTime={m.createdAt}>{timeOf(m.createdAt)}</time>
            {pinned ? <span aria-hidden="true">📌</span> : null}
          </div>
        )}
        {m.topicId && !m.deletedAt && !embedded ? <MessageTopicTag m={m} data={data} canEdit={canReact && !!rowActions} /> : null}
        {m.replyTo ? (
          <button type="button" className="msg-quote" onClick={() => quoted && onJump(quoted.m.seq)}>
            {quoted ? (
              <>
                <b>{quoted.author ?? translate('chat.formerParticipant')}</b>{' '}
                {quoted.m.deletedAt ? translate('chat.deleted') : cutCodeUnits(quoted.m.body ?? '', QUOTE_UNITS)}
              </>
            ) : (
              translate('reply.quoteMissing')
            )}
          </button>
        ) : null}
        {m.forwarded ? <ForwardedTag d={data} m={m} /> : null}
        {m.mergedFrom ? <DerivedFromNotice childId={m.mergedFrom} kind={m.mergedKind} /> : null}
        {isEditing ? (
          <MessageEditor initial={editing} onSave={(text) => rowActions.saveEdit(m, text)} onCancel={rowActions.cancelEdit} />
        ) : isViewOnce(m) && !m.deletedAt ? (
          <div className="msg-once">
            <ViewOnceMessage m={m} />
          </div>
        ) : m.deletedAt ? (
          <div className="msg-body">
            <i className="muted">{translate('chat.deleted')}</i>
          </div>
        ) : (
          <div className={`msg-body${isEmojiOnly(body) ? ' is-jumbo' : ''}`}>
            {isTextMessage(m) ? <MessageBody d={data} body={body} mentions={m.mentions} refs={m.refs} /> : body}
            {m.editedAt ? <span className="msg-edited small muted"> {translate('msg.edited')}</span> : null}
          </div>
        )}
        {!m.deletedAt && !isViewOnce(m) && m.attachments?.length ? (
          <AttachmentsView list={m.attachments} conversationId={canReact ? m.conversationId : undefined} onCreateIssue={voiceNoteTask(data, m.conversationId)} />
        ) : null}
        {linkMode && !m.deletedAt && !isViewOnce(m) && !isEditing ? <MessageLinkPreviews m={m} mode={linkMode} /> : null}
        {!m.deletedAt ? <ReactionsBar d={data} m={m} canReact={canReact} actions={actions} /> : null}
        {branches && onOpenBranch ? (
          <>
            <ThreadChips d={data} threads={branches.threads} onOpen={onOpenBranch} />
            <SideChatChips d={data} sides={branches.sides} onOpen={onOpenBranch} />
          </>
        ) : null}
        {TaskLink ? <TaskLink messageId={m.id} /> : null}
      </div>
      {rowActions && !m.deletedAt && !isEditing ? <ActionBar m={m} me={data.me.id} canPost={canReact} embedded={embedded} onMenu={onMenu} act={rowActions} data={data} /> : null}
    </div>
  );
});

/** A message of mine still in the outbox. */
export function PendingRow({ p, data, onRetry, onDiscard }: { p: OutboxItem; data: Bootstrap; onRetry: () => void; onDiscard: () => void }) {
  const me = meAsPerson(data);
  const failed = p.status === 'failed';
  const status = failed ? 'chat.notSent' : p.attempts > 0 ? 'chat.retrying' : 'chat.sending';
  return (
    <div className={`msg msg-pending ${failed ? 'failed' : 'pending'}`} data-cmid={p.clientMessageId}>
      <div className="msg-gutter">
        <PersonAvatar person={me} size={34} />
      </div>
      <div className="msg-main">
        <div className="msg-meta small">
          <b className="msg-author"><ShownName name={me.name} /></b>
          <span className="msg-status muted">{translate(status)}</span>
        </div>
        <div className="msg-body">{p.body}</div>
        {p.attachments?.length ? <div className="small muted">📎 {p.attachments.map((a) => a.name).join(', ')}</div> : null}
        {failed ? (
          <div className="msg-failure small">
            {p.error ? <span className="error">{p.error}</span> : null}
            <button type="button" className="link-btn" onClick={onRetry}>
              {translate('chat.retry')}
            </button>
            <button type="button" className="link-btn muted" onClick={onDiscard}>
              {translate('chat.discard')}
            </button>
          </div>
        ) : null}
      </div>
    </div>
  );
}
