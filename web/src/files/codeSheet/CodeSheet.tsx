import { useEffect, useRef, useState } from 'react';
import type { Attachment } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorTextOr, translate, useLanguage } from '../../frame/i18n';
import { copyText, sessionGuard } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { fileSize } from '../attachmentKinds';
import { downloadAttachment, saveLink } from '../blobCache';
import { baseType, looksBinary, textPreviewMaxBytes } from '../textPreview';
import { createEditor, languageOf, type TextEditor } from './editor';
import './codeSheet.css';

const SAVED_URL_HOLD_MS = 30_000;
const WRAPPED = /\.(md|markdown|txt|text|log|csv|tsv|rst)$/i;
const PREVIEW_POLICY = "script-src 'none'; object-src 'none'; form-action 'none'; base-uri 'none'";

type Loaded = { text: string; language: string } | { error: string };

export interface CodeSheetProps {
  a: Attachment;
  /** Where an edited version may be sent back; without it nothing is sent. */
  conversationId?: string;
  onClose: () => void;
}

function isHtml(a: Attachment): boolean {
  const type = baseType(a.contentType);
  return type === 'text/html' || type === 'application/xhtml+xml' || /\.(html|htm|xhtml)$/i.test(a.name);
}

/** The type of a file made from the text: the attachment's own, unless it says nothing of text. */
function textType(a: Attachment): string {
  const type = (a.contentType ?? '').trim();
  return !type || baseType(type) === 'application/octet-stream' ? 'text/plain;charset=utf-8' : type;
}

async function load(a: Attachment): Promise<Loaded> {
  if ((a.sizeBytes ?? 0) > textPreviewMaxBytes) {
    const size = fileSize(a.sizeBytes ?? 0);
    return { error: translate('code.tooBigPreview', { size }) };
  }
  if (!a.url) throw new Error(translate('att.unavailable'));
  const bytes = new Uint8Array(await (await clientStore.fetchBlob(a.url)).arrayBuffer());
  if (looksBinary(bytes)) return { error: translate('code.fileDoesNot') };
  const language = languageOf(a.name);
  return { text: new TextDecoder('utf-8').decode(bytes), language: language?.name ?? translate('code.plainText') };
}

/** A text file in a full-window sheet: read, search, edit, download or send back as a new version. */
export function CodeSheet({ a, conversationId, onClose }: CodeSheetProps) {
  useLanguage();
  const canPost = useClientStore((state) => {
    if (!conversationId) return false;
    const conversation = state.data?.conversations.find((c) => c.id === conversationId);
    return Boolean(conversation && conversation.canPost !== false);
  });
  const html = isHtml(a);
  const [data, setData] = useState<Loaded | null>(null);
  const [editing, setEditing] = useState(false);
  const [wrap, setWrap] = useState(WRAPPED.test(a.name));
  const [dirty, setDirty] = useState(false);
  const [sending, setSending] = useState(false);
  const [preview, setPreview] = useState(html);
  const [previewText, setPreviewText] = useState<string | null>(null);
  const [lines, setLines] = useState(0);
  const holder = useRef<HTMLDivElement>(null);
  const editor = useRef<TextEditor | null>(null);
  const dirtyRef = useRef(false);
  dirtyRef.current = dirty;
  const closeRef = useRef<() => void>(() => undefined);
  const sheetRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const sameSession = sessionGuard();
    load(a).then(
      (loaded) => sameSession() && setData(loaded),
      (error: unknown) => sameSession() && setData({ error: errorTextOr(error, translate('code.couldNotOpen')) }),
    );
    return sameSession.end;
  }, [a]);

  const text = data && 'text' in data ? data.text : null;
  useEffect(() => {
    if (text === null || !holder.current) return;
    const made = createEditor(holder.current, {
      text,
      name: a.name,
      wrap: WRAPPED.test(a.name),
      language: languageOf(a.name),
      onDirty: (changed) => {
        setDirty(changed);
        setLines(made.view.state.doc.lines);
      },
    });
    editor.current = made;
    setLines(made.view.state.doc.lines);
    setPreviewText(text);
    return () => {
      made.destroy();
      editor.current = null;
    };
  }, [text, a.name]);

  const currentText = () => editor.current?.text() ?? text ?? '';

  const close = () => {
    if (dirtyRef.current && !window.confirm(translate('code.discardChanges'))) return;
    onClose();
  };
  closeRef.current = close;

  // The sheet takes the focus from the page below it; closing hands it back to where it was.
  useEffect(() => sheetRef.current?.focus({ preventScroll: true }), []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      // The search panel takes its own Escape: it closes the panel, not the sheet.
      if (event.target instanceof Element && event.target.closest('.cm-search')) return;
      event.preventDefault();
      event.stopPropagation();
      closeRef.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const toggleEditing = () => {
    const next = !editing;
    setEditing(next);
    editor.current?.setEditable(next);
  };
  const toggleWrap = () => {
    const next = !wrap;
    setWrap(next);
    editor.current?.setWrap(next);
  };
  const togglePreview = () => {
    if (!preview) setPreviewText(currentText());
    setPreview(!preview);
  };
  const copy = async () => {
    await copyText(currentText());
    showToast(translate('common.copied'));
  };
  const download = () => {
    if (text === null) {
      void downloadAttachment(a);
      return;
    }
    const url = URL.createObjectURL(new Blob([currentText()], { type: textType(a) }));
    saveLink(url, a.name);
    setTimeout(() => URL.revokeObjectURL(url), SAVED_URL_HOLD_MS);
  };
  const sendBack = async () => {
    if (!conversationId || sending) return;
    const sent = currentText();
    const sameSession = sessionGuard();
    setSending(true);
    try {
      const attachment = await clientStore.uploadAttachment(conversationId, new Blob([sent], { type: textType(a) }), a.name);
      await clientStore.send(conversationId, '', null, null, { attachments: [attachment] });
      if (!sameSession()) return;
      editor.current?.setOriginal(sent);
      showToast(translate('code.editedVersionSent'));
    } catch (error) {
      if (sameSession()) showToast(errorTextOr(error, translate('code.couldNotSend')));
    } finally {
      setSending(false);
    }
  };

  const details = text !== null && data && 'language' in data ? [data.language, `${lines} ${translate('code.lines')}`, fileSize(a.sizeBytes ?? 0)].join(' · ') : fileSize(a.sizeBytes ?? 0);
  const showingPreview = html && preview && text !== null;
  return (
    <div ref={sheetRef} className="code-sheet" role="dialog" aria-modal="true" aria-label={a.name} tabIndex={-1}>
      <div className="code-sheet-bar">
        <div className="code-sheet-title">
          <span className="code-sheet-name ellipsis">
            {a.name}
            {dirty ? <span title={translate('code.edited')}> ●</span> : null}
          </span>
          <span className="code-sheet-details small muted">{details}</span>
        </div>
        {html && text !== null ? (
          <button
            type="button"
            className="btn code-sheet-mode"
            title={preview ? translate('code.showHtmlCode') : translate('code.showPageLooks')}
            onClick={togglePreview}
          >
            {preview ? translate('code.showCode') : translate('code.showPreview')}
          </button>
        ) : null}
        {!showingPreview && text !== null ? (
          <>
            <button type="button" className="btn code-sheet-wrap" aria-pressed={wrap} title={translate('code.wrapLongLines')} onClick={toggleWrap}>
              ↩ {translate('code.wrap')}
            </button>
            <button type="button" className="btn code-sheet-find" title={translate('code.findTip')} onClick={() => editor.current?.openSearch()}>
              ⌕ {translate('code.find')}
            </button>
            <button type="button" className="btn code-sheet-edit" aria-pressed={editing} onClick={toggleEditing}>
              ✎ {editing ? translate('code.editing') : translate('code.edit')}
            </button>
            <button type="button" className="btn code-sheet-copy" onClick={() => void copy()}>
              ⧉ {translate('common.copy')}
            </button>
          </>
        ) : null}
        {dirty && conversationId && canPost ? (
          <button type="button" className="btn primary code-sheet-send" disabled={sending} onClick={() => void sendBack()}>
            ↑ {sending ? '…' : translate('code.sendChat')}
          </button>
        ) : null}
        <button
          type="button"
          className="btn code-sheet-download"
          title={dirty ? translate('code.downloadChanges') : undefined}
          onClick={download}
        >
          ⤓ {translate('code.download')}
        </button>
        <button type="button" className="icon-btn code-sheet-close" aria-label={translate('common.close')} title={translate('common.close')} onClick={close}>
          ×
        </button>
      </div>
      <div className="code-sheet-body">
        {data === null ? (
          <p className="code-sheet-status muted">
            <span className="spinner" /> {translate('code.opening')}
          </p>
        ) : null}
        {data && 'error' in data ? <p className="code-sheet-status code-sheet-error">{data.error}</p> : null}
        {/* The frame is made once its page is known, so it loads that one document and no blank one before. */}
        {showingPreview && previewText !== null ? (
          <iframe
            className="code-sheet-preview"
            sandbox=""
            referrerPolicy="no-referrer"
            title={a.name}
            srcDoc={`<meta http-equiv="Content-Security-Policy" content="${PREVIEW_POLICY}">${previewText}`}
          />
        ) : null}
        <div ref={holder} className="code-sheet-editor" hidden={text === null || Boolean(showingPreview)} />
      </div>
    </div>
  );
}

export default CodeSheet;
