import { Suspense } from 'react';
import type { Conversation } from '../../core/entities';
import { lazyScreen } from '../../frame/screens/lazyScreen';
import { useDetailsOpen } from './detailsState';
import './details.css';

const ConversationDetails = lazyScreen(() => import('./ConversationDetails'), 'ConversationDetails');

/**
 * The details panel where the view has room for it, fetched the first time it opens. Its place is held
 * from the start, so the messages beside it are laid out once.
 */
export function DetailsPanel({ conversation }: { conversation: Conversation }) {
  const open = useDetailsOpen();
  if (!open) return null;
  return (
    <Suspense fallback={<aside className="conv-details" aria-hidden="true" />}>
      <ConversationDetails conversation={conversation} />
    </Suspense>
  );
}
