// The assistant's side panel of a conversation, loaded with the first chat that shows it.
import { lazy, Suspense } from 'react';
import { conversationSource, loadAssistantSidePanel, type SidePanelRequest, type SideQuote } from '../../assistant';
import type { ConversationHost } from './conversationHost';

const AssistantSidePanel = lazy(() => loadAssistantSidePanel().then((m) => ({ default: m.AssistantSidePanel })));

interface AssistantSideProps {
  id: string;
  title: string;
  host: ConversationHost;
  quotes: SideQuote[];
  onClearQuote: (quoteId?: string) => void;
  request: SidePanelRequest | null;
  onClose: () => void;
  onJump: (messageId: string) => void;
}

export function AssistantSide({ id, title, host, quotes, onClearQuote, request, onClose, onJump }: AssistantSideProps) {
  return (
    <Suspense fallback={null}>
      <AssistantSidePanel source={conversationSource(id)} chatName={title} quoted={quotes} onClearQuote={onClearQuote} host={host} onClose={onClose} onJump={onJump} request={request} />
    </Suspense>
  );
}
