import { memo, useMemo, type KeyboardEvent, type MouseEvent } from 'react';
import type { Bootstrap, Conversation } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { InCallDot } from '../calls';
import { conversationMenuItems, MemberStack, muteStatusText } from '../conversations';
import { translate } from '../frame/i18n';
import { sharedItemPreview } from '../mail';
import {
  ConversationAvatar,
  conversationCounterpart,
  conversationPreview,
  conversationTitle,
  directPeerId,
  formatListTime,
  isMuted,
  isSideChat,
  lastActivityAt,
  orgAccentColor,
  orgById,
  PersonAvatar,
  personById,
  SideChatIcon,
  workspaceCounterpartOrg,
} from '../frame/kit';
import { contextMenuProps, type MenuItem } from '../frame/overlays';
import { navigate, withBase } from '../frame/router';
import { setConversationDragData } from './conversationDrag';
import './lists.css';

/** A shared mail or WhatsApp card, last in a chat without a newer human message, previews as its item. */
function rowPreview(d: Bootstrap, c: Conversation): string {
  const shared = !c.lastHumanPreview && c.lastMessagePreview ? sharedItemPreview({ kind: 'system', body: c.lastMessagePreview }) : null;
  return shared ?? conversationPreview(d, c) ?? '';
}

/** The task chip of a group row: how many open tasks, how many overdue, and whether their list shows. */
export interface RowIssues {
  count: number;
  overdue: number;
  open: boolean;
  onToggle: () => void;
}

interface ConversationRowProps {
  c: Conversation;
  active?: boolean;
  showWs?: boolean;
  showOrg?: boolean;
  preview?: boolean;
  label?: string;
  threadUnread?: number;
  treeMentions?: number;
  extraMenu?: MenuItem[];
  issues?: RowIssues;
}

const SIDE_TITLE = /^(sidechat|consulta)\s*·\s*/i;

export function sideChatTitle(title: string): string {
  return title.replace(SIDE_TITLE, '');
}

function IssueChip({ issues }: { issues: RowIssues }) {
  const title = [
    translate(issues.open ? 'groups.hideIssues' : 'groups.showIssues'),
    issues.count === 1 ? translate('groups.issuesCountOne') : translate('groups.issuesCount', { n: issues.count }),
    ...(issues.overdue > 0 ? [translate('groups.issuesOverdue', { n: issues.overdue })] : []),
  ].join(' · ');
  // The chip sits inside the row's link: it toggles the list and never opens the conversation.
  const toggle = (event: MouseEvent | KeyboardEvent) => {
    event.preventDefault();
    event.stopPropagation();
    issues.onToggle();
  };
  return (
    <span
      role="button"
      tabIndex={0}
      className={`conv-chip issue-chip${issues.overdue > 0 ? ' is-overdue' : ''}`}
      aria-expanded={issues.open}
      title={title}
      onClick={toggle}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') toggle(event);
      }}
    >
      ◆ {issues.count}
      {issues.overdue > 0 ? ` · ${issues.overdue}!` : ''} {issues.open ? '⌄' : '›'}
    </span>
  );
}

function secondLine(d: Bootstrap, c: Conversation, title: string, showOrg: boolean, showWs: boolean): string {
  const parts: string[] = [];
  const counterpart = showOrg ? conversationCounterpart(d, c, title) : null;
  if (counterpart) parts.push(counterpart);
  if (showWs && c.workspaceId) {
    const ws = (d.workspaces ?? []).find((w) => w.id === c.workspaceId);
    if (ws && !ws.isOrgHome && ws.name.trim().toLowerCase() !== (counterpart ?? '').trim().toLowerCase()) parts.push(ws.name);
  }
  return parts.join(' · ');
}

function RowAvatar({ d, c, size }: { d: Bootstrap; c: Conversation; size: number }) {
  if (c.kind === 'direct') return <PersonAvatar person={personById(d, directPeerId(d, c))} size={size} />;
  if (c.kind === 'internal') {
    return (
      <span className="hash" title={translate('inbox.internal')}>
        🔒
      </span>
    );
  }
  if (isSideChat(c) && !c.avatarUrl) return <SideChatIcon size={size} />;
  const stack = c.kind === 'multi' ? <MemberStack c={c} size={size === 32 ? 28 : 20} /> : undefined;
  return <ConversationAvatar c={c} size={size} fallback={stack} />;
}

const NO_CONVERSATIONS: Conversation[] = [];

/**
 * What a row reads of the store: people, places and me, which a new message leaves as they were, so a
 * message elsewhere does not redraw every row; and, for a side chat, its parent.
 */
function useRowData(c: Conversation): { d: Bootstrap | null; parent: Conversation | undefined } {
  const me = useClientStore((s) => s.data?.me);
  const people = useClientStore((s) => s.data?.people);
  const workspaces = useClientStore((s) => s.data?.workspaces);
  const organizations = useClientStore((s) => s.data?.organizations);
  const parentId = isSideChat(c) ? c.parentId : null;
  const parent = useClientStore((s) => (parentId ? s.data?.conversations.find((p) => p.id === parentId) : undefined));
  const d = useMemo(
    () => (me ? ({ me, people, workspaces, organizations, conversations: NO_CONVERSATIONS, waInbox: [] } as Bootstrap) : null),
    [me, people, workspaces, organizations],
  );
  return { d, parent };
}

/** One row of every conversation list: a link to the conversation, draggable, with its menu. */
export const ConversationRow = memo(function ConversationRow({
  c,
  active = false,
  showWs = false,
  showOrg = false,
  preview = false,
  label,
  threadUnread = 0,
  treeMentions = 0,
  extraMenu,
  issues,
}: ConversationRowProps) {
  const { d, parent } = useRowData(c);
  if (!d) return null;
  const baseTitle = label ?? conversationTitle(d, c);
  const side = isSideChat(c);
  const title = side ? sideChatTitle(baseTitle) : baseTitle;
  const second = showOrg || showWs ? secondLine(d, c, title, showOrg, showWs) : '';
  const muted = isMuted(c);
  const unread = c.unread ?? 0;
  const mentions = c.unreadMentions ?? 0;
  const accent = orgAccentColor(workspaceCounterpartOrg(d, c.workspaceId) ?? orgById(d, d.me.primaryOrgId));
  const className = ['side-conv', preview && 'has-preview', active && 'active', unread > 0 && !muted && 'unread', muted && 'is-muted']
    .filter(Boolean)
    .join(' ');
  const counters = (
    <span className="conv-counters">
      {threadUnread > 0 ? (
        <span className="conv-chip" title={translate('tree.chipHelp', { n: threadUnread })}>
          ⑂ {threadUnread}
          {treeMentions > 0 ? ' @' : ''}
        </span>
      ) : null}
      {issues && issues.count > 0 ? <IssueChip issues={issues} /> : null}
      {muted ? <span title={muteStatusText(c) ?? translate('side.muted')}>🔕</span> : null}
      {mentions > 0 ? (
        <span className="pill is-mention" title={translate('mention.youMentioned')}>
          @
        </span>
      ) : null}
      {unread > 0 ? (
        <span className="pill" style={{ background: accent, opacity: muted ? 0.55 : 1 }}>
          {unread > 99 ? '99+' : unread}
        </span>
      ) : null}
    </span>
  );
  const marks = (
    <>
      <InCallDot conversationId={c.id} />
      {c.pinnedAt ? <span title={translate('side.pinned')}>📌</span> : null}
    </>
  );
  return (
    <a
      href={withBase(`/c/${c.id}`)}
      className={className}
      aria-current={active ? 'page' : undefined}
      draggable
      onDragStart={(event) => setConversationDragData(event, c.id)}
      onClick={(event) => {
        if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        navigate(`/c/${c.id}`);
      }}
      {...contextMenuProps(() => (extraMenu?.length ? [...conversationMenuItems(c), ...extraMenu] : conversationMenuItems(c)))}
    >
      <RowAvatar d={d} c={c} size={preview ? 32 : 22} />
      <span className="conv-text grow">
        <span className="conv-line">
          {side ? <span className="conv-chip">{translate('groups.sidechat')}</span> : null}
          <span className="conv-title grow">
            {!preview && !second && parent ? (
              <span className="conv-origin">{`${translate('groups.fromOrigin', { name: conversationTitle(d, parent) })} · `}</span>
            ) : null}
            {title}
          </span>
          {marks}
          {preview ? <span className="conv-time">{formatListTime(lastActivityAt(c))}</span> : counters}
        </span>
        {second ? <span className="side-conv-sub">{second}</span> : null}
        {preview ? (
          <span className="conv-line">
            <span className="conv-preview grow">{rowPreview(d, c)}</span>
            {counters}
          </span>
        ) : null}
      </span>
    </a>
  );
});
