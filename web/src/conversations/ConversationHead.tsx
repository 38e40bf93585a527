import { SidePanelButton } from '../assistant/SidePanelButton';
import { CallButtons } from '../calls/ChatCallPieces';
import type { Conversation } from '../core/entities';
import { useWideScreen } from '../frame/grid/hooks';
import { maxGridPanes } from '../frame/grid/paneKeys';
import { PaneControls } from '../frame/grid/PaneControls';
import type { PaneFrame } from '../frame/grid/paneFrame';
import { translate } from '../frame/i18n';
import { navigate } from '../frame/router';
import { openContextMenu } from '../frame/overlays';
import { conversationMenuItems } from './conversationMenuItems';
import { openPinsDialog } from './PinsDialog';
import { DetailsToggle } from './details/ConversationDetails';
import { openPickPane } from './PickPaneDialog';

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
}

/** The head of a conversation: back on narrow screens, the title, pins, the split button, its menu and the pane's controls. */
export function ConversationHead({ id, title, conversation, pane, embedded, pins = 0, onJump, onSearch, side, onCloseEmbedded }: ConversationHeadProps) {
  const wide = useWideScreen();
  return (
    <header className="conv-head">
      <button
        type="button"
        className="icon-btn conv-back only-mobile"
        aria-label={translate('common.back')}
        title={translate('common.back')}
        onClick={() => navigate(conversation?.kind === 'direct' || conversation?.kind === 'multi' ? '/dms' : '/grupos')}
      >
        ‹
      </button>
      <h1 className="conv-title ellipsis">{title}</h1>
      {!embedded && wide && (!pane || pane.count < maxGridPanes) ? (
        <button type="button" className="btn small ghost conv-split-add" title={translate('split.add')} aria-label={translate('split.add')} onClick={() => openPickPane(id)}>
          {'⊞ '}
          <span className="conv-split-label">{translate('split.add')}</span>
        </button>
      ) : null}
      {conversation && onJump && pins > 0 ? (
        <button type="button" className="btn small ghost conv-pins" title={translate('pins.title')} aria-label={translate('pins.title')} onClick={() => openPinsDialog(conversation, onJump)}>
          {'📌 '}
          {pins}
        </button>
      ) : null}
      {onSearch ? (
        <button type="button" className="icon-btn conv-search" title={translate('csearch.open')} aria-label={translate('csearch.open')} onClick={onSearch}>
          🔍
        </button>
      ) : null}
      {side ? <SidePanelButton on={side.on} onClick={side.onClick} /> : null}
      {conversation && conversation.deriveKind !== 'side' ? <CallButtons conv={conversation} /> : null}
      {conversation && !embedded ? (
        <button type="button" className="icon-btn conv-menu" title={translate('menu.open')} aria-label={translate('menu.open')} onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          openContextMenu(box.left, box.bottom + 4, conversationMenuItems(conversation));
        }}>
          ⋯
        </button>
      ) : null}
      {conversation && !embedded && !pane ? <DetailsToggle /> : null}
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
      {pane ? <PaneControls frame={pane} /> : null}
    </header>
  );
}
