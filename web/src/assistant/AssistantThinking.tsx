import { useEffect, useState } from 'react';
import type { Message } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { assistantUserId } from '../frame/kit';
import { withBase } from '../frame/router';
import { awaitsAnswer, thinkingCheckMs } from './assistantRules';
import './assistant.css';

const noMessages: readonly Message[] = [];

/** "qx is thinking…" while an answer to my last request to the assistant is awaited. */
export function AssistantThinking({ conversationId, inDm }: { conversationId: string; inDm: boolean }) {
  const messages = useClientStore((s) => s.conversations[conversationId]?.messages) ?? noMessages;
  const me = useClientStore((s) => s.data?.me.id ?? '');
  // Every render reads the clock: the messages changing, or this tick, decide again.
  const [, setTick] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTick((n) => n + 1), thinkingCheckMs);
    return () => clearInterval(timer);
  }, []);
  if (!me || !awaitsAnswer(messages, me, assistantUserId, inDm, Date.now())) return null;
  return (
    <div className="qx-thinking small muted" role="status">
      <img src={withBase('/qx-mark-animado.svg')} alt="" draggable={false} />
      {translate('qx.thinking')}
    </div>
  );
}
