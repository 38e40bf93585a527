import { useMemo, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import './import.css';
import { importSources, mailHeaderFields, parseWhatsAppExport, type ImportSource } from './importText';

const AUTHOR_MAX = 120;

interface ImportDialogProps {
  conversationId: string;
  initialText?: string;
  initialSource?: ImportSource;
  onClose: () => void;
  onDone?: () => void;
}

/** Brings text from another app into a conversation, keeping where it came from and who wrote it. */
export function ImportDialog({ conversationId, initialText = '', initialSource = 'whatsapp', onClose, onDone }: ImportDialogProps) {
  const [source, setSource] = useState<ImportSource>(initialSource);
  const [text, setText] = useState(initialText);
  const [author, setAuthor] = useState('');
  const [asMany, setAsMany] = useState(true);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const parsed = useMemo(() => (source === 'whatsapp' ? parseWhatsAppExport(text) : []), [source, text]);
  const mail = useMemo(() => (source === 'email' ? mailHeaderFields(text) : null), [source, text]);
  const several = parsed.length > 1;
  const many = several && asMany;
  const suggestedAuthor = parsed[0]?.author ?? mail?.from ?? null;

  const submit = async () => {
    if (busy || !text.trim()) return;
    setBusy(true);
    setError(null);
    try {
      if (many) {
        // One at a time, so the messages keep the export's order.
        for (const m of parsed) await clientStore.send(conversationId, m.body, null, { source, author: m.author, sentAt: m.sentAt });
      } else {
        await clientStore.send(conversationId, text.trim(), null, {
          source,
          author: author.trim() || suggestedAuthor || null,
          sentAt: parsed[0]?.sentAt ?? null,
        });
      }
      showToast(translate('toast.sent'));
      onDone?.();
      onClose();
    } catch (err) {
      setBusy(false);
      const message = errorText(err);
      setError(message);
      showToast(message);
    }
  };

  return (
    <Modal title={translate('imp.title')} onClose={onClose}>
      <form
        className="import-form"
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <p className="muted">{translate('imp.body')}</p>
        <div className="import-sources" role="tablist" aria-label={translate('imp.source')}>
          {importSources.map((s) => (
            <button key={s} type="button" role="tab" aria-selected={s === source} className={`chip${s === source ? ' on' : ''}`} onClick={() => setSource(s)}>
              {translate(`src.${s}`)}
            </button>
          ))}
        </div>
        <textarea
          className="input"
          rows={8}
          value={text}
          placeholder={translate('imp.paste')}
          aria-label={translate('imp.paste')}
          onChange={(event) => setText(event.target.value)}
        />
        {mail?.subject ? <p className="muted">{translate('imp.subject', { s: mail.subject })}</p> : null}
        {several ? (
          <div className="card import-detected">
            <b>{translate('imp.detected', { n: parsed.length })}</b>
            <label>
              <input type="radio" name="import-as" checked={asMany} onChange={() => setAsMany(true)} />
              {` ${translate('imp.asMany', { n: parsed.length })}`}
            </label>
            <label>
              <input type="radio" name="import-as" checked={!asMany} onChange={() => setAsMany(false)} />
              {` ${translate('imp.asOne')}`}
            </label>
          </div>
        ) : null}
        {many ? null : (
          <input
            className="input"
            value={author}
            maxLength={AUTHOR_MAX}
            placeholder={suggestedAuthor ?? translate('imp.author')}
            aria-label={translate('imp.author')}
            onChange={(event) => setAuthor(event.target.value)}
          />
        )}
        {error ? <p className="error">{error}</p> : null}
        <div className="row">
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="submit" className="btn primary" disabled={busy || !text.trim()}>
            {translate('imp.send')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
