import { translate } from '../frame/i18n';
import { MovingMark } from '../frame/motion';
import { useAwaitsAnswer } from './useAwaitsAnswer';
import './assistant.css';

/** "qx is thinking…" while an answer to my last request to the assistant is awaited. */
export function AssistantThinking({ conversationId, inDm }: { conversationId: string; inDm: boolean }) {
  const waiting = useAwaitsAnswer(conversationId, inDm);
  if (!waiting) return null;
  return (
    <div className="qx-thinking small muted" role="status">
      <MovingMark mark="/qx-mark" active alt="" draggable={false} />
      {translate('qx.thinking')}
    </div>
  );
}
