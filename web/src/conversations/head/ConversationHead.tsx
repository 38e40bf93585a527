import { SidePanelButton } from '../../assistant';
import { CallButtons } from '../../calls';
import type { Bootstrap, Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { PaneControls } from '../../frame/grid/PaneControls';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import { pluralText, translate } from '../../frame/i18n';
import { ConversationAvatar, conversationSubtitle, directPeerId, isMuted, isSideChat, PersonAvatar, personById } from '../../frame/kit';
import { openContextMenu } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { OverflowPopover } from './OverflowPopover';
import { HeadOptions } from './HeadOptions';
import { MemberStack } from './MemberStack';
import { muteStatusText } from '../quiet/muteStatus';
import { muteButtonItems } from '../quiet/quietMenuItems';

interface ConversationHeadProps {
  id: string;
  title: string;
  conversation?: Conversation;
  pane?: PaneFrame;
  embedded?: boolean;
  /** How many messages are pinned, and where a pin's click jumps. */
  pins?: number;
  onJump?: (seq: number) => void;
  /** Opens the search inside the conversation. */
  onSearch?: () => void;
  /** The assistant's side panel toggle, where the view offers it. */
  side?: { on: boolean; onClick: () => void };
  /** Closes the side panel an embedded view sits in. */
  onCloseEmbedded?: () => void;
  /** The name of the topic filter in force, and whether task activity shows among the messages. */
  filterName?: string;
  activity?: boolean;
}

/** Back where the user came from inside the page, else the conversations list. */
function goBack() {
  if (history.length > 1) history.back();
  else navigate('/conversaciones');
}

function TitleMark({ c }: { c: Conversation }) {
  if (isSideChat(c)) return null;
  const mark = c.kind === 'internal' ? '◌' : c.level === 'directivo' ? '◆' : null;
  return mark ? <span className="conv-title-mark" aria-hidden="true">{`${mark} `}</span> : null;
}

function MuteButton({ c }: { c: Conversation }) {
  if (!isMuted(c)) return null;
  const label = `${muteStatusText(c) ?? translate('side.muted')} · ${translate('menu.unmute')}`;
  return (
    <button
      type="button"
      className="icon-btn conv-muted"
      title={label}
      aria-label={label}
      aria-haspopup="menu"
      onClick={(event) => {
        const box = event.currentTarget.getBoundingClientRect();
        openContextMenu(box.left, box.bottom + 4, muteButtonItems(c));
      }}
    >
      🔕
    </button>
  );
}

function Subtitle({ data, c, filterName, activity }: { data: Bootstrap; c: Conversation; filterName?: string; activity?: boolean }) {
  const members = c.memberIds?.length ?? 0;
  if (isSideChat(c)) {
    return (
      <div className="conv-sub small muted">
        <MemberStack c={c} size={18} />
        <span className="ellipsis">{` 🔒 ${translate('side.privateN', { n: members })}`}</span>
      </div>
    );
  }
  const parts = [conversationSubtitle(data, c)];
  if (c.kind !== 'direct') parts.push(pluralText(members, 'n.participant', 'n.participants'));
  if (filterName) parts.push(filterName);
  if (activity) parts.push(translate('chat.taskActivity'));
  return <div className="conv-sub small muted ellipsis">{parts.filter(Boolean).join(' · ')}</div>;
}

/**
 * The head of a conversation: back on narrow screens, who and what it is with its quiet time, the
 * controls used most, and the rest behind "⋯".
 */
export function ConversationHead({ id, title, conversation, pane, embedded = false, pins = 0, onJump, onSearch, side, onCloseEmbedded, filterName, activity }: ConversationHeadProps) {
  const data = useClientStore((s) => s.data);
  const c = conversation;
  const direct = c?.kind === 'direct';
  const peer = data && c && direct ? personById(data, directPeerId(data, c)) : undefined;
  // The tint moves into the options, where the details toggle stands outside the grid.
  const paneControls = pane ? { ...pane, onTint: undefined } : undefined;
  return (
    <header className="conv-head">
      <button type="button" className="icon-btn conv-back only-mobile" aria-label={translate('common.back')} title={translate('common.back')} onClick={goBack}>
        ‹
      </button>
      {peer ? <PersonAvatar person={peer} size={32} /> : c?.avatarUrl ? <ConversationAvatar c={c} size={32} /> : null}
      <div className="conv-head-text">
        <div className="conv-title-line">
          {c ? <TitleMark c={c} /> : null}
          <h1 className="conv-title ellipsis">{c && isSideChat(c) ? `💬 ${translate('side.title')}` : title}</h1>
          {c ? <MuteButton c={c} /> : null}
        </div>
        {data && c ? <Subtitle data={data} c={c} filterName={filterName} activity={activity} /> : null}
      </div>
      <div className="conv-head-controls">
        {side ? <SidePanelButton on={side.on} onClick={side.onClick} /> : null}
        {c && !isSideChat(c) ? <CallButtons conv={c} /> : null}
        {embedded && onCloseEmbedded ? (
          <>
            <button type="button" className="icon-btn conv-open-full" title={translate('side.openFull')} aria-label={translate('side.openFull')} onClick={() => navigate(`/c/${id}`)}>
              ⤢
            </button>
            <button type="button" className="icon-btn conv-close-side" title={translate('side.close')} aria-label={translate('side.close')} onClick={onCloseEmbedded}>
              ×
            </button>
          </>
        ) : null}
        {paneControls ? <PaneControls frame={paneControls} /> : null}
        {c ? (
          <OverflowPopover>
            <HeadOptions conversation={c} pane={pane} embedded={embedded} pins={pins} onJump={onJump} onSearch={onSearch} />
          </OverflowPopover>
        ) : null}
      </div>
    </header>
  );
}
