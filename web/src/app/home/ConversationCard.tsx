// One conversation as a card of the today and inbox screens.
import type { Bootstrap, Conversation } from '../../core/entities';
import { conversationMenuItems } from '../../conversations/head/conversationMenuItems';
import { MemberStack } from '../../conversations/head/MemberStack';
import { muteStatusText } from '../../conversations/quiet/muteStatus';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import {
  ConversationAvatar,
  conversationPreview,
  conversationSubtitle,
  conversationTitle,
  directPeerId,
  formatListTime,
  isMuted,
  isSideChat,
  OrgMark,
  PersonAvatar,
  personById,
  workspaceCounterpartOrg,
  SideChatIcon,
} from '../../frame/kit';
import { contextMenuProps } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import './home.css';

const SIDE_TITLE_PREFIX = /^\s*(sidechat|consulta)\s*·\s*/i;

function CardAvatar({ data, c }: { data: Bootstrap; c: Conversation }) {
  if (c.kind === 'direct') return <PersonAvatar person={personById(data, directPeerId(data, c))} size={38} />;
  if (c.avatarUrl) return <ConversationAvatar c={c} size={38} />;
  if (isSideChat(c)) return <SideChatIcon size={38} />;
  if (c.kind === 'multi') return <MemberStack c={c} size={30} />;
  return <OrgMark org={workspaceCounterpartOrg(data, c.workspaceId)} size={38} />;
}

export function cardTitle(data: Bootstrap, c: Conversation): string {
  const title = conversationTitle(data, c);
  return isSideChat(c) ? title.replace(SIDE_TITLE_PREFIX, '') : title;
}

/** The mute, mention and unread marks of a conversation. */
export function ConversationBadges({ c }: { c: Conversation }) {
  const muted = isMuted(c);
  return (
    <>
      {muted ? (
        <span className="mute-ico" title={muteStatusText(c) ?? translate('side.muted')}>
          🔕
        </span>
      ) : null}
      {(c.unreadMentions ?? 0) > 0 ? (
        <span className="pill mention-pill" title={translate('mention.youMentioned')}>
          @
        </span>
      ) : null}
      {(c.unread ?? 0) > 0 ? <span className={muted ? 'pill is-muted' : 'pill'}>{c.unread}</span> : null}
    </>
  );
}

export function ConversationCard({ c }: { c: Conversation }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const preview = conversationPreview(data, c) ?? translate('conv.noMessages');
  return (
    <button
      type="button"
      className={isMuted(c) ? 'card conv-card is-muted' : 'card conv-card'}
      onClick={() => navigate(`/c/${c.id}`)}
      {...contextMenuProps(() => conversationMenuItems(c))}
    >
      <CardAvatar data={data} c={c} />
      <span className="conv-card-text">
        <span className="conv-card-head">
          {isSideChat(c) ? <span className="chip-side is-sidechat">{translate('groups.sidechat')}</span> : null}
          <span className="conv-card-title">{cardTitle(data, c)}</span>
          <span className="conv-card-time muted">{formatListTime(c.lastMessageAt)}</span>
        </span>
        <span className="conv-card-sub muted">{conversationSubtitle(data, c)}</span>
        <span className={(c.unread ?? 0) > 0 ? 'conv-card-preview' : 'conv-card-preview muted'}>{preview}</span>
      </span>
      <span className="conv-card-badges">
        <ConversationBadges c={c} />
      </span>
    </button>
  );
}
