import type { Message } from '../core/entities';
import { systemMessageText } from '../frame/i18n';
import { isDerivedFromMessage } from '../groups/readPosition';

/** A system message of the conversation as a plain line; a thread's opening marker shows nothing. */
export function SystemMessage({ m, highlight }: { m: Message; highlight: boolean }) {
  if (isDerivedFromMessage(m)) return null;
  return (
    <div id={`msg-${m.conversationId}-${m.seq}`} data-mid={m.id} data-seq={m.seq} className={`msg msg-system${highlight ? ' is-highlight' : ''}`}>
      <span className="msg-system-text">{systemMessageText(m.body ?? '')}</span>
    </div>
  );
}
