import { lazy, Suspense, useEffect, useRef, useState, type ComponentType, type DragEvent } from 'react';
import type { Attachment, Provenance } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { parseWaPath, waScopeMatches } from '../core/waScope';
import { translate } from '../frame/i18n';
import { contextMenuProps, showToast } from '../frame/overlays';
import { aspectRatio, isImage, isPdf, isVideo } from './attachmentKinds';
import { downloadAttachment, useBlobUrl } from './blobCache';
import { setFileDragData } from './fileDrag';
import { FileChip } from './FileChip';
import { imageMenuItems } from './imageCopy';
import { useNearViewport } from './nearViewport';
import { isTextPreviewable, textPreviewMaxBytes } from './textPreview';
import { VideoCard } from './VideoCard';
import './attachments.css';

const ImageGallery = lazy(() => import('./ImageGallery'));
const VoiceNotePlayer = lazy(() => import('./voice/VoiceNotePlayer'));

const SHOWN_IMAGES = 4;


/** Drag data of an attachment, kept from the message underneath; WhatsApp media stay where they are. */
function attachmentDragProps(a: Attachment) {
  if (a.url && parseWaPath(a.url)) return { draggable: false };
  return {
    draggable: true,
    onDragStart: (event: DragEvent) => {
      event.stopPropagation();
      setFileDragData(event, { attachmentId: a.id, name: a.name });
    },
  };
}

function AttachmentTile({ a, more, onOpen }: { a: Attachment; more: number; onOpen: () => void }) {
  const ref = useRef<HTMLButtonElement>(null);
  const near = useNearViewport(ref);
  const gif = a.contentType?.toLowerCase().startsWith('image/gif');
  const path = gif ? a.url : (a.thumbUrl ?? a.url);
  const { url, failed } = useBlobUrl(near && path ? path : null);
  const ratio = aspectRatio(a, 4 / 3, 0.6, 2);
  return (
    <button ref={ref} type="button" className="att-tile" style={{ aspectRatio: String(ratio) }} title={a.name} onClick={onOpen} {...attachmentDragProps(a)} {...contextMenuProps(() => imageMenuItems(a))}>
      {url ? <img src={url} alt={a.name} draggable={false} /> : failed ? <span className="att-failed">⚠</span> : null}
      {more > 0 ? <span className="att-more">{translate('att.more', { n: more })}</span> : null}
    </button>
  );
}

function safeLink(url: string | null | undefined): string | null {
  return url && /^https?:\/\//i.test(url) ? url : null;
}

function Credits({ p }: { p: Provenance }) {
  const source = safeLink(p.sourceUrl);
  const license = safeLink(p.licenseUrl);
  return (
    <details className="att-credits small">
      <summary>{translate('att.credits')}</summary>
      <span>{[p.title, p.author, p.license].filter(Boolean).join(' · ')}</span>
      {source ? (
        <a href={source} target="_blank" rel="noopener noreferrer">
          {translate('att.source')}
        </a>
      ) : null}
      {license ? (
        <a href={license} target="_blank" rel="noopener noreferrer">
          {translate('att.license')}
        </a>
      ) : null}
    </details>
  );
}

function DownloadButton({ a }: { a: Attachment }) {
  return (
    <button type="button" className="icon-btn att-download" aria-label={translate('att.download')} title={translate('att.download')} onClick={() => void downloadAttachment(a)}>
      ⤓
    </button>
  );
}

function FileRow({ a, conversationId, onPdf }: { a: Attachment; conversationId?: string; onPdf: (signing: boolean) => void }) {
  const drag = attachmentDragProps(a);
  if (isPdf(a)) {
    return (
      <div className="att-file" {...drag}>
        <button type="button" className="att-chip-btn" title={translate('att.preview')} onClick={() => onPdf(false)}>
          <FileChip a={a} />
        </button>
        <button type="button" className="btn att-sign" onClick={() => onPdf(true)}>
          {`✍️ ${translate('att.signBtn')}`}
        </button>
        <DownloadButton a={a} />
      </div>
    );
  }
  if (isTextPreviewable(a) && (a.sizeBytes ?? 0) <= textPreviewMaxBytes) {
    const open = () => void import('./codeSheet').then(({ openCodeSheet }) => openCodeSheet(a, conversationId));
    return (
      <div className="att-file" {...drag}>
        <button type="button" className="att-chip-btn" title={translate('att.open')} onClick={open}>
          <FileChip a={a} />
        </button>
        <button type="button" className="btn att-code" onClick={open}>
          <span aria-hidden="true">{'</>'}</span> {translate('att.open')}
        </button>
        <DownloadButton a={a} />
      </div>
    );
  }
  return (
    <button type="button" className="att-file att-chip-btn" title={translate('att.download')} onClick={() => void downloadAttachment(a)} {...drag}>
      <FileChip a={a} />
      <span aria-hidden="true">⤓</span>
    </button>
  );
}

function hiddenChat(a: Attachment): boolean {
  const chat = a.url ? parseWaPath(a.url) : null;
  return Boolean(chat && !clientStore.isWaChatVisible(chat.accountId, chat.jid));
}

type PdfScreenComponent = ComponentType<{ a: Attachment; signing: boolean; onClose: () => void }>;

/**
 * The PDF screen's module, loaded when first wanted, with the pdf.js worker started beside it (its start
 * is the longest wait). Not through Suspense: a fallback shown holds the screen back for its minimum time.
 */
function usePdfScreen(wanted: boolean, onFail: () => void): { Screen: PdfScreenComponent } | null {
  const fail = useRef(onFail);
  fail.current = onFail;
  const [loaded, setLoaded] = useState<{ Screen: PdfScreenComponent } | null>(null);
  useEffect(() => {
    if (!wanted || loaded) return;
    let live = true;
    void import('./signing/pdfDocument').then(({ pdfWorker }) => pdfWorker());
    import('./PdfScreen').then(
      (module) => live && setLoaded({ Screen: module.default }),
      () => live && fail.current(),
    );
    return () => {
      live = false;
    };
  }, [wanted, loaded]);
  return loaded;
}

/**
 * The attachments of one message: voice notes, an image grid with credits, videos and file rows.
 * `onCreateIssue` takes a voice note's suggested task; without it the suggestion is not offered.
 */
export function AttachmentsView({
  list,
  conversationId,
  onCreateIssue,
}: {
  list: readonly Attachment[];
  conversationId?: string;
  onCreateIssue?: (title: string) => void;
}) {
  useClientStore((state) => state.waRevision);
  const [gallery, setGallery] = useState<number | null>(null);
  const [pdf, setPdf] = useState<{ a: Attachment; signing: boolean } | null>(null);
  const pdfScreen = usePdfScreen(pdf !== null, () => {
    showToast(translate('sign.cantOpen'));
    setPdf(null);
  });

  useEffect(
    () =>
      clientStore.subscribeWaPrivacy((event) => {
        const concerned = list.some((a) => {
          const chat = a.url ? parseWaPath(a.url) : null;
          return chat && waScopeMatches(event, chat);
        });
        if (!concerned) return;
        setGallery(null);
        setPdf(null);
      }),
    [list],
  );

  if (list.some(hiddenChat)) return null;
  const voices = list.filter((a) => a.kind === 'voice');
  const rest = list.filter((a) => a.kind !== 'voice');
  const videos = rest.filter(isVideo);
  const images = rest.filter((a) => !isVideo(a) && isImage(a));
  const files = rest.filter((a) => !isVideo(a) && !isImage(a));
  const shown = images.slice(0, SHOWN_IMAGES);
  return (
    <div className="attachments">
      {voices.length ? (
        <Suspense fallback={null}>
          {voices.map((a) => (
            <VoiceNotePlayer key={a.id} a={a} onCreateIssue={onCreateIssue} />
          ))}
        </Suspense>
      ) : null}
      {shown.length ? (
        <div className={`att-grid n${shown.length}`}>
          {shown.map((a, i) => (
            <AttachmentTile key={a.id} a={a} more={i === SHOWN_IMAGES - 1 ? images.length - SHOWN_IMAGES : 0} onOpen={() => setGallery(i)} />
          ))}
        </div>
      ) : null}
      {list.map((a) => (a.provenance ? <Credits key={`credits-${a.id}`} p={a.provenance} /> : null))}
      {videos.map((a) => (
        <VideoCard key={a.id} a={a} />
      ))}
      {files.map((a) => (
        <FileRow key={a.id} a={a} conversationId={conversationId} onPdf={(signing) => setPdf({ a, signing })} />
      ))}
      {gallery !== null ? (
        <Suspense fallback={null}>
          <ImageGallery list={images} start={gallery} onClose={() => setGallery(null)} />
        </Suspense>
      ) : null}
      {pdf && pdfScreen ? <pdfScreen.Screen a={pdf.a} signing={pdf.signing} onClose={() => setPdf(null)} /> : null}
      {pdf && !pdfScreen ? (
        <div className="att-sheet" role="dialog">
          <span className="spinner" /> {translate('common.loading')}
        </div>
      ) : null}
    </div>
  );
}
