import type { Bootstrap, Conversation } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { conversationMenuItems } from '../conversations/conversationMenuItems';
import { translate } from '../frame/i18n';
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
import { contextMenuProps } from '../frame/overlays';
import { navigate } from '../frame/router';
import { setConversationDragData } from './conversationDrag';
import './lists.css';

interface ConversationRowProps {
  c: Conversation;
  active?: boolean;
  showWs?: boolean;
  showOrg?: boolean;
  preview?: boolean;
  threadUnread?: number;
}

const SIDE_TITLE = /^(sidechat|consulta)\s*·\s*/i;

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
  return <ConversationAvatar c={c} size={size} />;
}

/** One row of every conversation list: a link to the conversation, draggable, with its menu. */
export function ConversationRow({ c, active = false, showWs = false, showOrg = false, preview = false, threadUnread = 0 }: ConversationRowProps) {
  const d = useClientStore((s) => s.data);
  if (!d) return null;
  const baseTitle = conversationTitle(d, c);
  const title = isSideChat(c) ? baseTitle.replace(SIDE_TITLE, '') : baseTitle;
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
      {threadUnread > 0 ? <span className="conv-chip">⑂ {threadUnread}</span> : null}
      {muted ? <span title={translate('side.muted')}>🔕</span> : null}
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
      {c.pinnedAt ? <span title={translate('side.pinned')}>📌</span> : null}
    </span>
  );
  return (
    <a
      href={`/c/${c.id}`}
      className={className}
      aria-current={active ? 'page' : undefined}
      draggable
      onDragStart={(event) => setConversationDragData(event, c.id)}
      onClick={(event) => {
        if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        navigate(`/c/${c.id}`);
      }}
      {...contextMenuProps(() => conversationMenuItems(c))}
    >
      <RowAvatar d={d} c={c} size={preview ? 32 : 22} />
      <span className="conv-text grow">
        <span className="conv-line">
          {isSideChat(c) ? <span className="conv-chip">{translate('groups.sidechat')}</span> : null}
          <span className="conv-title grow">{title}</span>
          {preview ? <span className="conv-time">{formatListTime(lastActivityAt(c))}</span> : counters}
        </span>
        {second ? <span className="conv-sub">{second}</span> : null}
        {preview ? (
          <span className="conv-line">
            <span className="conv-preview grow">{conversationPreview(d, c) ?? ''}</span>
            {counters}
          </span>
        ) : null}
      </span>
    </a>
  );
}
