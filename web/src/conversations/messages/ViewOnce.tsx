// View-once messages: the bubble in the conversation and the full-screen viewer that shows the
// content once. The media are fetched with the user's credentials and never cached: their blob
// addresses are revoked as soon as the viewer closes.
import { useEffect, useRef, useState, type SyntheticEvent } from 'react';
import { ApiError } from '../../core/apiError';
import type { Message } from '../../core/entities';
import { viewOnceStateFor } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { firstName, personById, sessionGuard } from '../../frame/kit';
import { isFreeEscape, openOverlay, showToast } from '../../frame/overlays';
import { viewOnceKind } from '../../frame/text/messageText';
import './viewOnce.css';

export interface ViewOnceContent {
  body: string;
  attachments: { id: string; kind: string | null; url: string; contentType: string | null }[];
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function readContent(answer: unknown): ViewOnceContent {
  const fields = isRecord(answer) ? answer : {};
  const list = Array.isArray(fields.attachments) ? fields.attachments.filter(isRecord) : [];
  return {
    body: typeof fields.body === 'string' ? fields.body : '',
    attachments: list
      .filter((a) => typeof a.url === 'string')
      .map((a) => ({ id: String(a.id ?? a.url), kind: typeof a.kind === 'string' ? a.kind : null, url: a.url as string, contentType: typeof a.contentType === 'string' ? a.contentType : null })),
  };
}

const isVoice = (a: ViewOnceContent['attachments'][number]) => a.kind === 'voice' || (a.contentType ?? '').startsWith('audio/');
const isImage = (a: ViewOnceContent['attachments'][number]) => a.kind === 'image' || (a.contentType ?? '').startsWith('image/');

/** The kind's text without its leading "①": the bubble draws its own mark. */
const kindText = (m: Message) => translate(`once.${viewOnceKind(m)}`).replace(/^①\s*/, '');

export function ViewOnceMessage({ m }: { m: Message }) {
  const data = useClientStore((s) => s.data);
  const [opening, setOpening] = useState(false);
  const me = data?.me.id ?? '';
  const state = viewOnceStateFor(m, me) ?? 'unopened';
  let status: string;
  if (opening) status = translate('common.loading');
  else if (state === 'sent') {
    const names = (m.openedBy ?? []).map((o) => firstName((data && personById(data, o.userId)?.name) || translate('chat.formerParticipant')));
    status = names.length ? translate('once.seenBy', { names: names.join(', ') }) : translate('once.sent');
  } else status = translate(state === 'opened' ? 'once.opened' : 'once.tapToOpen');

  const open = async () => {
    const sameSession = sessionGuard();
    setOpening(true);
    try {
      const content = readContent(await clientStore.openViewOnce(m));
      if (!sameSession()) return;
      const author = (data && personById(data, m.authorId)?.name) || translate('chat.formerParticipant');
      openOverlay((close) => <ViewOnceViewer content={content} author={author} onClose={close} />);
    } catch (error) {
      if (!sameSession()) return;
      if (error instanceof ApiError && (error.code === 'already_opened' || error.code === 'expired')) clientStore.markViewOnceOpened(m);
      showToast(errorText(error));
    } finally {
      setOpening(false);
    }
  };

  return (
    <button type="button" className={`once-bubble is-${state}`} disabled={state !== 'unopened' || opening} onClick={() => void open()}>
      <span className="once-mark" aria-hidden="true">1</span>
      <span className="once-text">
        <b>{kindText(m)}</b>
        <span className="small muted once-status">{status}</span>
      </span>
    </button>
  );
}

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
