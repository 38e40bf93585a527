import { useState, type FormEvent, type KeyboardEvent } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';

/** The bare composer: Enter sends, Shift+Enter breaks the line; a send the store refuses gives the text back. */
export function Composer({ id, title, onSent }: { id: string; title: string; onSent: () => void }) {
  const [text, setText] = useState('');
  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (!text.trim()) return;
    const body = text;
    setText('');
    onSent();
    clientStore.send(id, body).catch((error: unknown) => {
      setText(body);
      showToast(errorText(error));
    });
  };
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) submit(event);
  };
  return (
    <form className="composer" onSubmit={submit}>
      <textarea
        rows={2}
        value={text}
        enterKeyHint="send"
        placeholder={translate('chat.placeholder', { name: title })}
        aria-label={translate('chat.placeholder', { name: title })}
        onChange={(event) => {
          setText(event.target.value);
          if (event.target.value) clientStore.typing(id);
        }}
        onKeyDown={onKey}
      />
      <button type="submit" className="btn primary" disabled={!text.trim()}>
        {translate('chat.send')}
      </button>
    </form>
  );
}
