// What sits between the message list and the composer: the empty side chat's hint and its quick
// replies, who is typing, the assistant's thinking, consent and offers.
import { lazy, Suspense } from 'react';
import { AiConsentBanner, conversationSource, loadReplyForMeButton } from '../../assistant';
import type { Bootstrap, Conversation } from '../../core/entities';
import type { TypingEntry } from '../../core/store/state';
import { addPeople } from '../../frame/extensions';
import { translate } from '../../frame/i18n';
import { isAssistantDirect, personById } from '../../frame/kit';
import { SideQuickReplies } from '../threads/SideQuickReplies';
import type { ConversationHost } from './conversationHost';
import { TypingLine } from './TypingLine';

// The assistant's button loads with the first chat that shows it, not with the page.
const ReplyForMeButton = lazy(() => loadReplyForMeButton().then((m) => ({ default: m.ReplyForMeButton })));

interface FootProps {
  data: Bootstrap;
  conversation: Conversation;
  host: ConversationHost;
  typing: TypingEntry[] | undefined;
  emptySide: boolean;
  /** Quick replies offered, with what sends one. */
  onQuickReply: ((text: string) => void) | null;
  /** The assistant's closed panel offered again. */
  onContinueSide: (() => void) | null;
  replyForMe: boolean;
}

export function ConversationFoot({ data, conversation, host, typing, emptySide, onQuickReply, onContinueSide, replyForMe }: FootProps) {
  const id = conversation.id;
  return (
    <>
      {emptySide ? <p className="conv-line muted side-empty">{'💬 '}{translate('side.emptyChat')}</p> : null}
      {onQuickReply ? <SideQuickReplies onSend={onQuickReply} onAsk={() => addPeople.get()?.(id)} /> : null}
      <TypingLine entries={typing} people={(userId) => personById(data, userId)?.name ?? ''} />
      {isAssistantDirect(conversation) ? <AiConsentBanner /> : null}
      {onContinueSide ? (
        <div className="row qx-continue-row">
          <button type="button" className="link-btn small qx-continue" onClick={onContinueSide}>
            {`✨ ${translate('qxs.continue')}`}
          </button>
        </div>
      ) : null}
      {replyForMe ? (
        <Suspense fallback={null}>
          <ReplyForMeButton source={conversationSource(id)} host={host} />
        </Suspense>
      ) : null}
    </>
  );
}
