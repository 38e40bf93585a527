// Ready answers under a side chat's question: two that reply at once and one that asks someone else in.
import { translate, useLanguage } from '../../frame/i18n';
import './threads.css';

export function SideQuickReplies({ onSend, onAsk }: { onSend: (text: string) => void; onAsk: () => void }) {
  useLanguage();
  return (
    <div className="side-quick" role="group">
      <button type="button" className="chip" onClick={() => onSend(translate('side.quick.check'))}>
        {translate('side.quick.check')}
      </button>
      <button type="button" className="chip" onClick={onAsk}>
        {translate('side.quick.ask')}
      </button>
      <button type="button" className="chip" onClick={() => onSend(translate('side.quick.later'))}>
        {translate('side.quick.later')}
      </button>
    </div>
  );
}
