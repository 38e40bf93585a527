// The inline editor that takes the place of a message's body while I change it.
import { useState, type KeyboardEvent } from 'react';
import { translate } from '../../frame/i18n';
import { maxTextChars } from '../composer/composerText';

export function MessageEditor({ initial, onSave, onCancel }: { initial: string; onSave: (text: string) => void; onCancel: () => void }) {
  const [text, setText] = useState(initial);
  const over = text.trim().length - maxTextChars;
  const save = () => {
    if (over <= 0) onSave(text);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onCancel();
    } else if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      save();
    }
  };
  return (
    <div className="msg-editor">
      <textarea className="input" rows={2} autoFocus value={text} onChange={(event) => setText(event.target.value)} onKeyDown={onKeyDown} onFocus={(event) => {
        const end = event.currentTarget.value.length;
        event.currentTarget.setSelectionRange(end, end);
      }} />
      <div className="row small">
        <span className="muted grow">{over > 0 ? <span className="error">{translate('edit.tooLong', { n: over })}</span> : translate('edit.hint')}</span>
        <button type="button" className="btn small" onClick={onCancel}>{translate('common.cancel')}</button>
        <button type="button" className="btn small primary" disabled={over > 0} onClick={save}>{translate('edit.save')}</button>
      </div>
    </div>
  );
}
