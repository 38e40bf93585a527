// Text someone else puts into a chat's composer (the assistant's drafts): handed to the open composer of
// that chat, or kept as its stored draft for when one opens.
import { useEffect, useRef } from 'react';
import { writeDraft } from '../composer/composerText';

type Receiver = (text: string) => void;

const receivers = new Map<string, Receiver>();

/** Hands the text to the chat's composer; answers whether one was open to take it. */
export function offerComposerDraft(conversationId: string, text: string): boolean {
  const receive = receivers.get(conversationId);
  if (receive) receive(text);
  else writeDraft(conversationId, text);
  return !!receive;
}

/** Lets the composer of a chat take offered drafts while it is shown. */
export function useOfferedDrafts(conversationId: string, receive: Receiver): void {
  const latest = useRef(receive);
  latest.current = receive;
  useEffect(() => {
    const own: Receiver = (text) => latest.current(text);
    receivers.set(conversationId, own);
    return () => {
      if (receivers.get(conversationId) === own) receivers.delete(conversationId);
    };
  }, [conversationId]);
}
