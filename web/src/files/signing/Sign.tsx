// The PDF screen: reads a PDF attachment page by page and, in signing mode, places marks on its pages
// and asks the service for the signed file. Nothing is kept before the send.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Attachment } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { currentLanguage, currentLocale, errorTextOr, translate } from '../../frame/i18n';
import { isDialogShown, showToast } from '../../frame/overlays';
import { ShownName } from '../../frame/kit';
import { downloadAttachment } from '../blobCache';
import {
  MARK_FONT,
  copyToAllPages,
  currentPage,
  duplicateMark,
  imageMarkSize,
  isSignatureMark,
  keepInside,
  moveMark,
  moveToPage,
  newMarkId,
  placeMark,
  resizeMark,
  retext,
  textMarkSize,
  todayText,
  type PageSize,
  type SignMark,
} from './marks';
import { PdfMark, type MarkActions } from './PdfMark';
import { PdfPage } from './PdfPage';
import { PdfPasswordError, openPdf, pdfWorker, type OpenedPdf } from './pdfDocument';
import { CaptureAndUse, SignConfirmDialog, SignaturePicker, TextMarkDialog } from './SignDialogs';
import type { SignatureKind } from './signatureImage';
import { useSignatures, type SavedSignature } from './useSignatures';
import './signing.css';
import { sessionGuard } from '../../frame/kit';

interface SignInfo {
  signing?: { signerName: string; signedAt: string; signedSha256: string } | null;
  hasDigitalSignature?: boolean;
  encrypted?: boolean;
}

type Dialog =
  | { type: 'picker'; kind: SignatureKind }
  | { type: 'create'; kind: SignatureKind }
  | { type: 'text'; editId: string | null }
  | { type: 'confirm' };

const NEAR_PX = 900;
const STAGE_PAD = 24;
const ZOOM_MIN = 1;
const ZOOM_MAX = 3;
const ZOOM_STEP = 0.5;
const NARROW_ZOOM = 520;

let measureContext: CanvasRenderingContext2D | null | undefined;

/** Width of a text in the marks' font at a size; a rough width where no canvas can measure. */
function measureText(text: string, size: number): number {
  if (measureContext === undefined) measureContext = document.createElement('canvas').getContext('2d');
  if (!measureContext) return text.length * size * 0.55;
  measureContext.font = `${size}px ${MARK_FONT}`;
  return measureContext.measureText(text).width;
}

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return width;
}

function signedWhen(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? iso : date.toLocaleString(currentLocale());
}

/** Opens the attachment's bytes with pdf.js, asks its sign info beside, and abandons both on close. */
function usePdf(a: Attachment) {
  const [pdf, setPdf] = useState<OpenedPdf | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [info, setInfo] = useState<SignInfo | null>(null);
  useEffect(() => {
    const sameSession = sessionGuard();
    const live = () => sameSession();
    let closed = false;
    void pdfWorker();
    const bytes = a.url ? clientStore.fetchBlob(a.url).then((blob) => blob.arrayBuffer()) : Promise.reject(new Error(translate('att.unavailable')));
    const load = openPdf(bytes);
    load.opened.then(
      (result) => {
        if (closed || !live()) return load.cancel();
        setPdf(result);
      },
      (error: unknown) => {
        if (closed || !live()) return;
        if (error instanceof PdfPasswordError) setFailure(translate('sign.encrypted'));
        // pdf.js's own failures speak to developers: the reader gets the screen's text.
        else if (error instanceof Error && /PDF|Invalid/i.test(error.name)) setFailure(translate('sign.cantOpen'));
        else setFailure(errorTextOr(error, translate('sign.cantOpen')));
      },
    );
    clientStore.signInfo(a.id).then(
      (answer) => !closed && live() && setInfo(answer as SignInfo),
      () => undefined,
    );
    return () => {
      closed = true;
      load.cancel();
    };
  }, [a]);
  return { pdf, failure, info };
}

export interface SignProps {
  a: Attachment;
  startSigning?: boolean;
  onClose: () => void;
}

/** The full-window PDF screen of an attachment, for reading and for signing. */
export default function Sign({ a, startSigning = false, onClose }: SignProps) {
  const { pdf, failure, info } = usePdf(a);
  const signatures = useSignatures();
  const windowWidth = useWindowWidth();
  const [editing, setEditing] = useState(startSigning);
  const [marks, setMarks] = useState<SignMark[]>([]);
  const [selected, setSelected] = useState<string | null>(null);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const [zoom, setZoom] = useState(1);
  const [stageWidth, setStageWidth] = useState(0);
  const [near, setNear] = useState<Set<number>>(() => new Set([1, 2]));
  const [page, setPage] = useState(1);
  const stageRef = useRef<HTMLDivElement>(null);
  const pageBoxes = useRef(new Map<number, HTMLDivElement>());

  const sizes: PageSize[] = pdf?.sizes ?? [];
  const pageWidth = Math.max(200, (stageWidth - STAGE_PAD) * zoom);
  const encrypted = Boolean(info?.encrypted);
  const signing = info?.signing ?? a.signing ?? null;
  const signatureCount = marks.filter(isSignatureMark).length;
  const byId = useMemo(() => new Map((signatures.list ?? []).map((s) => [s.id, s])), [signatures.list]);
  if (editing && encrypted) setEditing(false);

  useEffect(() => {
    const stage = stageRef.current;
    if (!stage) return;
    setStageWidth(stage.clientWidth);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setStageWidth(stage.clientWidth));
    observer.observe(stage);
    return () => observer.disconnect();
  }, []);

  /** Which pages lie within 900 px of the visible part of the stage, and which one is current. */
  const survey = useCallback(() => {
    const stage = stageRef.current;
    if (!stage || !pdf) return;
    const top = stage.scrollTop;
    const bottom = top + stage.clientHeight;
    const boxes: { top: number; bottom: number }[] = [];
    const nowNear = new Set<number>();
    for (let i = 1; i <= pdf.sizes.length; i += 1) {
      const box = pageBoxes.current.get(i);
      if (!box) continue;
      const b = { top: box.offsetTop, bottom: box.offsetTop + box.offsetHeight };
      boxes.push(b);
      if (b.bottom >= top - NEAR_PX && b.top <= bottom + NEAR_PX) nowNear.add(i);
    }
    setNear((old) => (old.size === nowNear.size && [...old].every((n) => nowNear.has(n)) ? old : nowNear));
    if (boxes.length) setPage(currentPage(boxes, (top + bottom) / 2));
  }, [pdf]);

  useEffect(() => {
    if (stageWidth > 0) survey();
  }, [survey, stageWidth, zoom]);

  const leave = useCallback(() => {
    if (marks.length > 0 && !window.confirm(translate('sign.discard'))) return;
    onClose();
  }, [marks.length, onClose]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isDialogShown() || dialog) return;
      const target = event.target as HTMLElement | null;
      if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable)) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        if (selected) setSelected(null);
        else leave();
      } else if ((event.key === 'Delete' || event.key === 'Backspace') && selected && editing) {
        event.preventDefault();
        setMarks((list) => list.filter((m) => m.id !== selected));
        setSelected(null);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dialog, selected, editing, leave]);

  /** The point of the current page at the stage's centre, in fractions; null when unknown. */
  const stageCentre = (): { x: number; y: number } | null => {
    const stage = stageRef.current?.getBoundingClientRect();
    const box = pageBoxes.current.get(page)?.getBoundingClientRect();
    if (!stage || !box || box.width === 0 || box.height === 0) return null;
    return { x: (stage.left + stage.width / 2 - box.left) / box.width, y: (stage.top + stage.height / 2 - box.top) / box.height };
  };

  const add = (mark: Omit<SignMark, 'x' | 'y' | 'id' | 'page'>) => {
    const placed = placeMark({ ...mark, id: newMarkId(), page }, stageCentre());
    setMarks((list) => [...list, placed]);
    setSelected(placed.id);
  };

  const placeSignature = (s: SavedSignature) => {
    setDialog(null);
    const size = imageMarkSize(s.kind, { width: s.width ?? 2, height: s.height ?? 1 }, sizes[page - 1]);
    add({ kind: s.kind, signatureId: s.id, ...size });
  };

  const placeText = (kind: 'text' | 'date', text: string) => add({ kind, text, ...textMarkSize(text, sizes[page - 1], measureText) });

  const openKind = (kind: SignatureKind) => {
    const own = (signatures.list ?? []).filter((s) => s.kind === kind);
    setDialog(own.length > 0 ? { type: 'picker', kind } : { type: 'create', kind });
  };

  const change = (id: string, fn: (m: SignMark) => SignMark) => setMarks((list) => list.map((m) => (m.id === id ? fn(m) : m)));
  const selectedMark = marks.find((m) => m.id === selected) ?? null;

  const actions: MarkActions = {
    select: setSelected,
    move: (id, x, y) => setMarks((list) => moveMark(list, id, x, y)),
    resize: (id, w, h) => setMarks((list) => resizeMark(list, id, w, h)),
    dropOnPage: (id, target, at) => {
      change(id, (m) => moveToPage(m, target, at, sizes));
      setPage(target);
    },
    editText: (id) => setDialog({ type: 'text', editId: id }),
    remove: (id) => {
      setMarks((list) => list.filter((m) => m.id !== id));
      setSelected(null);
    },
  };

  const pageAt = (x: number, y: number) => {
    for (const [number, box] of pageBoxes.current) {
      const rect = box.getBoundingClientRect();
      if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) return { page: number, rect };
    }
    return null;
  };

  const copyAll = (id: string) => {
    const result = copyToAllPages(marks, id, sizes);
    setMarks(result.marks);
    showToast(translate('sign.copied', { n: result.copies }));
  };

  const duplicate = (m: SignMark) => {
    const copy = duplicateMark(m);
    setMarks((list) => [...list, copy]);
    setSelected(copy.id);
  };

  const textDone = (text: string) => {
    const edit = dialog?.type === 'text' ? dialog.editId : null;
    setDialog(null);
    if (edit) change(edit, (m) => retext(m, text, sizes[m.page - 1], measureText));
    else placeText('text', text);
  };

  const ready = Boolean(pdf) && !failure;
  return (
    <div className={`sign-screen${editing ? ' signing' : ''}`} role="dialog" aria-modal="true" aria-label={a.name}>
      <div className="sign-bar">
        <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={leave}>
          ×
        </button>
        <span className="sign-name grow" title={a.name}>
          <ShownName name={a.name} file />
        </span>
        {pdf ? <span className="sign-page-line small">{translate('sign.pageOf', { i: page, n: sizes.length })}</span> : null}
        {windowWidth >= NARROW_ZOOM ? (
          <span className="sign-zoom">
            <button type="button" className="icon-btn" aria-label={translate('sign.zoomOut')} title={translate('sign.zoomOut')} disabled={zoom <= ZOOM_MIN} onClick={() => setZoom((z) => Math.max(ZOOM_MIN, z - ZOOM_STEP))}>
              −
            </button>
            <button type="button" className="icon-btn" aria-label={translate('sign.zoomIn')} title={translate('sign.zoomIn')} disabled={zoom >= ZOOM_MAX} onClick={() => setZoom((z) => Math.min(ZOOM_MAX, z + ZOOM_STEP))}>
              +
            </button>
          </span>
        ) : null}
        {editing ? null : (
          <>
            <button type="button" className="icon-btn" aria-label={translate('att.download')} title={translate('att.download')} onClick={() => void downloadAttachment(a)}>
              ⤓
            </button>
            <button type="button" className="btn primary sign-start" disabled={!ready || encrypted} onClick={() => setEditing(true)}>
              {`✍️ ${translate('sign.sign')}`}
            </button>
          </>
        )}
      </div>
      {editing ? (
        <div className="sign-tools">
          {selectedMark ? (
            <>
              <button type="button" className="btn" onClick={() => actions.remove(selectedMark.id)}>{`🗑 ${translate('sign.remove')}`}</button>
              <button type="button" className="btn" onClick={() => duplicate(selectedMark)}>{`⊕ ${translate('sign.duplicate')}`}</button>
              {sizes.length > 1 ? (
                <button type="button" className="btn sign-all-pages" onClick={() => copyAll(selectedMark.id)}>{`⧉ ${translate('sign.allPages')}`}</button>
              ) : null}
              {isSignatureMark(selectedMark) ? null : (
                <button type="button" className="btn" onClick={() => actions.editText(selectedMark.id)}>{`✎ ${translate('sign.editText')}`}</button>
              )}
              <button type="button" className="btn" onClick={() => setSelected(null)}>{`✓ ${translate('common.done')}`}</button>
            </>
          ) : (
            <>
              <button type="button" className="btn sign-add-signature" disabled={!ready} onClick={() => openKind('signature')}>{`✍️ ${translate('sign.signature')}`}</button>
              <button type="button" className="btn sign-add-initials" disabled={!ready} onClick={() => openKind('initials')}>{`AB ${translate('sign.initials')}`}</button>
              <button type="button" className="btn sign-add-date" disabled={!ready} onClick={() => placeText('date', todayText(currentLanguage()))}>{`📅 ${translate('sign.date')}`}</button>
              <button type="button" className="btn sign-add-text" disabled={!ready} onClick={() => setDialog({ type: 'text', editId: null })}>{`Aa ${translate('sign.text')}`}</button>
              <span className="grow" />
              <button type="button" className="btn primary sign-finish" disabled={signatureCount === 0} onClick={() => setDialog({ type: 'confirm' })}>
                {`${translate('sign.finish')}${signatureCount > 0 ? ` (${signatureCount})` : ''}`}
              </button>
            </>
          )}
        </div>
      ) : null}
      {editing && info?.hasDigitalSignature ? <div className="sign-banner warn">{`⚠️ ${translate('sign.hasDigital')}`}</div> : null}
      {editing && marks.length === 0 && ready ? <div className="sign-banner hint small">{translate('sign.hint')}</div> : null}
      {!editing && signing ? (
        <div className="sign-banner signed">
          {`✓ ${translate('sign.signedBy', { name: signing.signerName, when: signedWhen(signing.signedAt) })} · `}
          <code className="sign-hash">{signing.signedSha256.slice(0, 12)}</code>
        </div>
      ) : null}
      <div
        ref={stageRef}
        className="sign-stage"
        onScroll={survey}
        onPointerDown={(event) => {
          if (!(event.target as HTMLElement).closest('.sign-mark')) setSelected(null);
        }}
      >
        {failure ? <p className="sign-failure">{failure}</p> : null}
        {!pdf && !failure ? (
          <p className="sign-loading">
            <span className="spinner" /> {translate('common.loading')}
          </p>
        ) : null}
        {pdf && stageWidth > 0
          ? sizes.map((size, index) => {
              const number = index + 1;
              const box = { width: pageWidth, height: (pageWidth * size.h) / size.w };
              return (
                <PdfPage
                  key={number}
                  doc={pdf.doc}
                  number={number}
                  size={size}
                  width={pageWidth}
                  near={near.has(number)}
                  boxRef={(element) => {
                    if (element) pageBoxes.current.set(number, element);
                    else pageBoxes.current.delete(number);
                  }}
                >
                  {marks
                    .filter((m) => m.page === number)
                    .map((m) => (
                      <PdfMark
                        key={m.id}
                        mark={m}
                        signature={m.signatureId ? byId.get(m.signatureId) : undefined}
                        editing={editing}
                        selected={selected === m.id}
                        box={box}
                        stage={() => stageRef.current}
                        pageAt={pageAt}
                        measure={measureText}
                        actions={actions}
                      />
                    ))}
                </PdfPage>
              );
            })
          : null}
      </div>
      {dialog?.type === 'picker' && signatures.list ? (
        <SignaturePicker
          kind={dialog.kind}
          list={signatures.list}
          onPick={placeSignature}
          onNew={() => setDialog({ type: 'create', kind: dialog.kind })}
          onRemove={signatures.remove}
          onClose={() => setDialog(null)}
        />
      ) : null}
      {dialog?.type === 'create' ? <CaptureAndUse kind={dialog.kind} add={signatures.add} onClose={() => setDialog(null)} onSaved={placeSignature} /> : null}
      {dialog?.type === 'text' ? (
        <TextMarkDialog initial={(dialog.editId && marks.find((m) => m.id === dialog.editId)?.text) || ''} onClose={() => setDialog(null)} onDone={textDone} />
      ) : null}
      {dialog?.type === 'confirm' ? (
        <SignConfirmDialog
          a={a}
          marks={marks.map(keepInside)}
          pages={sizes.length}
          hasDigitalSignature={Boolean(info?.hasDigitalSignature)}
          onBack={() => setDialog(null)}
          onSent={() => {
            setMarks([]);
            onClose();
          }}
        />
      ) : null}
    </div>
  );
}
