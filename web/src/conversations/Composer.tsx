import { useState, type DragEvent, type FormEvent, type KeyboardEvent } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { DraftTray } from '../files/DraftTray';
import { useDrafts } from '../files/drafts';
import { pickFiles } from '../files/pickFiles';

function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer.types).includes('Files');
}

/** The composer: Enter sends, Shift+Enter breaks the line; dropped, pasted and picked files go with the message. */
export function Composer({ id, title, onSent }: { id: string; title: string; onSent: () => void }) {
  const [text, setText] = useState('');
  const [dropping, setDropping] = useState(false);
  const drafts = useDrafts(id);
  const canSend = Boolean(text.trim()) || drafts.ready.length > 0;
  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (drafts.busy) {
      showToast(translate('att.uploading'));
      return;
    }
    if (!canSend) return;
    const body = text;
    const attachments = drafts.ready;
    setText('');
    drafts.clear();
    onSent();
    clientStore.send(id, body, null, null, { attachments }).catch((error: unknown) => {
      setText(body);
      showToast(errorText(error));
    });
  };
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) submit(event);
  };
  const onDragOver = (event: DragEvent<HTMLFormElement>) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    setDropping(true);
  };
  const onDrop = (event: DragEvent<HTMLFormElement>) => {
    setDropping(false);
    if (!carriesFiles(event)) return;
    event.preventDefault();
    drafts.add(Array.from(event.dataTransfer.files));
  };
  return (
    <form
      className={`composer${dropping ? ' composer-drop' : ''}`}
      onSubmit={submit}
      onDragOver={onDragOver}
      onDragLeave={() => setDropping(false)}
      onDrop={onDrop}
    >
      <DraftTray drafts={drafts.drafts} onRemove={drafts.remove} onRetry={drafts.retry} />
      <div className="composer-row">
        <button type="button" className="icon-btn composer-attach" aria-label={translate('att.add')} title={translate('att.add')} onClick={() => pickFiles('any', drafts.add)}>
          📎
        </button>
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
          onPaste={(event) => {
            const files = Array.from(event.clipboardData.files);
            if (files.length === 0) return;
            event.preventDefault();
            drafts.add(files);
          }}
          onKeyDown={onKey}
        />
        <button type="submit" className="btn primary" disabled={!canSend}>
          {translate('chat.send')}
        </button>
      </div>
    </form>
  );
}
