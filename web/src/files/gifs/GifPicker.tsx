import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import type { Attachment } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { postGif, type Gif, type MemeTemplate } from './gifRequests';
import { GifSearchPanel } from './GifSearchPanel';
import { MemeEditor } from './MemeEditor';
import { memeFileName } from './memeRules';
import { MemeTemplatePanel } from './MemeTemplatePanel';
import './gifs.css';

export type GifTab = 'gifs' | 'memes';

export interface GifPickerProps {
  conversationId: string;
  query: string;
  tab: GifTab;
  onSend: (attachment: Attachment, text: string) => void;
  /** The session identity when the picker was asked for: the picker lives only as long as it holds. */
  identity: string;
  onClose: () => void;
}

const TABS: readonly GifTab[] = ['gifs', 'memes'];

/** The GIF and meme picker: two tabs, one send at a time, gone with the session it was opened in. */
export function GifPicker({ conversationId, query, tab: firstTab, onSend, identity, onClose }: GifPickerProps) {
  const sessionNow = useClientStore(() => clientStore.getSessionIdentity());
  const [tab, setTab] = useState<GifTab>(firstTab);
  const [template, setTemplate] = useState<MemeTemplate | null>(null);
  const [sending, setSending] = useState(false);
  const busy = useRef(false);
  const shown = useRef(true);
  const editing = useRef(false);
  editing.current = template !== null;
  const tabRefs = useRef<Record<GifTab, HTMLButtonElement | null>>({ gifs: null, memes: null });

  // Closing reaches the overlay only while this picker is the one shown.
  const close = useRef(() => {
    if (!shown.current) return;
    shown.current = false;
    onClose();
  });
  useEffect(
    () => () => {
      shown.current = false;
    },
    [],
  );
  const stale = sessionNow !== identity;
  useEffect(() => {
    if (stale) close.current();
  }, [stale]);

  useEffect(() => {
    // Escape is the picker's before anything else on the window sees it.
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (busy.current) return;
      if (editing.current) setTemplate(null);
      else close.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const run = async (work: () => Promise<{ attachment: Attachment; text: string }>) => {
    if (busy.current) return;
    busy.current = true;
    setSending(true);
    try {
      const { attachment, text } = await work();
      if (clientStore.getSessionIdentity() !== identity) return close.current();
      onSend(attachment, text);
      close.current();
    } catch (error) {
      if (clientStore.getSessionIdentity() !== identity) return close.current();
      busy.current = false;
      setSending(false);
      showToast(errorText(error));
    }
  };

  const sendGif = (gif: Gif) =>
    void run(async () => {
      const answer = await postGif(conversationId, gif.url);
      // Credits the attachment carries itself are shown with it; the text would only repeat them.
      return { attachment: answer.attachment, text: answer.attachment.provenance ? '' : (answer.attribution ?? '') };
    });

  const sendMeme = (chosen: MemeTemplate, jpeg: Blob) =>
    void run(async () => ({
      attachment: await clientStore.uploadAttachment(conversationId, jpeg, memeFileName(chosen.title)),
      text: chosen.attribution ?? '',
    }));

  const select = (next: GifTab, focus: boolean) => {
    if (next !== tab) {
      setTab(next);
      setTemplate(null);
    }
    if (focus) tabRefs.current[next]?.focus();
  };
  const onTabKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    select(tab === 'gifs' ? 'memes' : 'gifs', true);
  };

  if (stale) return null;
  return (
    <div
      className="overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !busy.current) close.current();
      }}
    >
      <div className="modal gif-picker" role="dialog" aria-modal="true" aria-label={translate('gif.title')} aria-busy={sending}>
        <div className="row">
          <h3 className="grow">{translate('gif.title')}</h3>
          <button type="button" className="icon-btn" aria-label={translate('gif.close')} title={translate('gif.close')} disabled={sending} onClick={() => close.current()}>
            ×
          </button>
        </div>
        <div className="gif-tabs" role="tablist" aria-label={translate('gif.title')}>
          {TABS.map((name) => (
            <button
              key={name}
              ref={(el) => {
                tabRefs.current[name] = el;
              }}
              type="button"
              role="tab"
              className={`gif-tab${tab === name ? ' is-on' : ''}`}
              aria-selected={tab === name}
              tabIndex={tab === name ? 0 : -1}
              onClick={() => select(name, false)}
              onKeyDown={onTabKey}
            >
              {translate(name === 'gifs' ? 'gif.gifs' : 'gif.memes')}
            </button>
          ))}
        </div>
        <div role="tabpanel" className="gif-tabpanel" aria-label={translate(tab === 'gifs' ? 'gif.gifs' : 'gif.memes')}>
          {tab === 'gifs' ? (
            <GifSearchPanel initialQuery={query} disabled={sending} onPick={sendGif} />
          ) : template ? (
            <MemeEditor template={template} disabled={sending} onBack={() => setTemplate(null)} onSend={(jpeg) => sendMeme(template, jpeg)} />
          ) : (
            <MemeTemplatePanel disabled={sending} onOpen={setTemplate} />
          )}
        </div>
        {sending ? (
          <p className="gif-sending small muted" role="status">
            {translate('gif.sending')}
          </p>
        ) : null}
      </div>
    </div>
  );
}
