import { useEffect, useState } from 'react';
import type { Message } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { assistantUserId } from '../frame/kit';
import { awaitsAnswer, thinkingCheckMs } from './assistantRules';

const noMessages: readonly Message[] = [];

/**
 * Whether my last request to the assistant in a conversation still awaits its answer. Only the wait
 * can run out by itself, so the clock is read again every `thinkingCheckMs` while it lasts, and not at
 * all otherwise: a new request comes with a change of the messages.
 */
export function useAwaitsAnswer(conversationId: string, inDm: boolean): boolean {
  const messages = useClientStore((s) => s.conversations[conversationId]?.messages) ?? noMessages;
  const me = useClientStore((s) => s.data?.me.id ?? '');
  const [, setTick] = useState(0);
  const waiting = !!me && awaitsAnswer(messages, me, assistantUserId, inDm, Date.now());
  useEffect(() => {
    if (!waiting) return;
    const timer = setInterval(() => setTick((n) => n + 1), thinkingCheckMs);
    return () => clearInterval(timer);
  }, [waiting]);
  return waiting;
}
