import type { ReactNode } from 'react';
import type { Message } from '../../core/entities';
import { systemMessageText } from '../../frame/i18n';
import type { SystemCardDisplay } from './SystemMessage';

/** The row of a system message, carrying what the view's jumps, reads and highlights look for. */
export function SystemRow({ m, highlight, className, slot, notice, children }: { m: Message; highlight: boolean; className: string; slot?: string; notice?: string; children?: ReactNode }) {
  return (
    <div id={`msg-${m.conversationId}-${m.seq}`} data-mid={m.id} data-seq={m.seq} data-slot={slot} data-notice={notice} className={`msg ${className}${highlight ? ' is-highlight' : ''}`}>
      {children}
    </div>
  );
}

/** A card's slot while its card is not there: the kind's own line in the card's place. */
export function SlotLine({ m, shown, highlight, canPost, live }: { m: Message; shown: SystemCardDisplay; highlight: boolean; canPost: boolean; live: boolean }) {
  if (shown.kind === 'actions') return <SystemRow m={m} highlight={highlight} className="msg-card-row" />;
  return (
    <SystemRow m={m} highlight={highlight} className={`msg-card-row${live ? ' is-live' : ''}${canPost ? '' : ' is-readonly'}`} slot={shown.slot}>
      <span className="msg-system-text">{systemMessageText(m.body ?? '')}</span>
    </SystemRow>
  );
}
