// The full-screen viewer that shows a view-once message's content once. The media are fetched with the
// user's credentials and never cached: their blob addresses are revoked as soon as the viewer closes.
import { useEffect, useRef, useState, type SyntheticEvent } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { isFreeEscape, showToast } from '../../frame/overlays';
import './viewOnce.css';

export interface ViewOnceContent {
  body: string;
  attachments: { id: string; kind: string | null; url: string; contentType: string | null }[];
}

const isVoice = (a: ViewOnceContent['attachments'][number]) => a.kind === 'voice' || (a.contentType ?? '').startsWith('audio/');
const isImage = (a: ViewOnceContent['attachments'][number]) => a.kind === 'image' || (a.contentType ?? '').startsWith('image/');

const stop = (event: SyntheticEvent) => event.preventDefault();

/** The content shown once, over everything, with no way to keep it: no menu, no dragging, no selection. */
export function ViewOnceViewer({ content, author, onClose }: { content: ViewOnceContent; author: string; onClose: () => void }) {
  const [urls, setUrls] = useState<Record<string, string>>({});
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    const made: string[] = [];
    let live = true;
    for (const a of content.attachments) {
      if (!isVoice(a) && !isImage(a)) continue;
      clientStore.fetchBlob(a.url).then(
        (blob) => {
          if (!live) return;
          const url = URL.createObjectURL(blob);
          made.push(url);
          setUrls((now) => ({ ...now, [a.id]: url }));
        },
        (error: unknown) => live && showToast(errorText(error)),
      );
    }
    return () => {
      live = false;
      for (const url of made) URL.revokeObjectURL(url);
    };
  }, [content]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isFreeEscape(event)) closeRef.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  return (
    <div className="overlay once-overlay" onContextMenu={stop} onDragStart={stop}>
      <div className="modal once-viewer" role="dialog" aria-modal="true" aria-label={translate('once.toggle')}>
        <div className="once-viewer-head row">
          <span className="once-mark" aria-hidden="true">1</span>
          <b>{author}</b>
          <span className="small muted grow">{translate('once.hint')}</span>
          <button type="button" className="icon-btn" aria-label={translate('once.close')} title={translate('once.close')} onClick={onClose}>
            ×
          </button>
        </div>
        <div className="once-viewer-body">
          {content.attachments.map((a) =>
            isVoice(a) ? (
              urls[a.id] ? <audio key={a.id} src={urls[a.id]} autoPlay controls controlsList="nodownload noplaybackrate" /> : null
            ) : isImage(a) && urls[a.id] ? (
              <img key={a.id} src={urls[a.id]} alt="" draggable={false} />
            ) : null,
          )}
          {content.body ? <p className="once-viewer-text">{content.body}</p> : null}
        </div>
      </div>
    </div>
  );
}
