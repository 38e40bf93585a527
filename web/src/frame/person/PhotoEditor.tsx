// Crops a picture to a square and compresses it before it is uploaded.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { errorTextOr, translate, useLanguage } from '../i18n';
import { Modal, showToast } from '../overlays';
import { encodePhoto } from './encodePhoto';
import {
  clampOffset,
  clampZoom,
  COMPRESS_THRESHOLD,
  drawRect,
  MAX_ZOOM,
  MIN_ZOOM,
  OUTPUT_SIZE,
  PREVIEW_SIZE,
  STAGE_SIZE,
  type Offset,
} from './photoGeometry';
import './person.css';

interface PhotoEditorProps {
  file: File;
  title: string;
  onSave: (image: Blob) => Promise<unknown>;
  onClose: () => void;
}

interface View {
  zoom: number;
  offset: Offset;
}

const centred: View = { zoom: 1, offset: { x: 0, y: 0 } };

function drawOnto(canvas: HTMLCanvasElement | null, bitmap: ImageBitmap, view: View): void {
  const context = canvas?.getContext('2d');
  if (!canvas || !context) return;
  const side = canvas.width;
  const rect = drawRect(side, bitmap.width, bitmap.height, view.zoom, view.offset);
  context.clearRect(0, 0, side, side);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, rect.x, rect.y, rect.width, rect.height);
}

/** The decoded picture of the file; null until decoded, and released when replaced or unmounted. */
function useBitmap(file: File): { bitmap: ImageBitmap | null; failed: boolean } {
  const [state, setState] = useState<{ file: File; bitmap: ImageBitmap | null; failed: boolean }>({ file, bitmap: null, failed: false });
  useEffect(() => {
    let alive = true;
    let held: ImageBitmap | null = null;
    setState({ file, bitmap: null, failed: false });
    createImageBitmap(file).then(
      (bitmap) => {
        // A dialog closed (or a file replaced) before decoding ended lets the late bitmap go at once.
        if (!alive) return bitmap.close();
        held = bitmap;
        setState({ file, bitmap, failed: false });
      },
      () => {
        if (alive) setState({ file, bitmap: null, failed: true });
      },
    );
    return () => {
      alive = false;
      held?.close();
    };
  }, [file]);
  return state.file === file ? state : { bitmap: null, failed: false };
}

export function PhotoEditor({ file, title, onSave, onClose }: PhotoEditorProps) {
  useLanguage();
  const { bitmap, failed } = useBitmap(file);
  const [view, setView] = useState<View>(centred);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const stageRef = useRef<HTMLCanvasElement>(null);
  const previewRef = useRef<HTMLCanvasElement>(null);
  const stageBoxRef = useRef<HTMLDivElement>(null);
  const pan = useRef<{ pointer: number; x: number; y: number; from: Offset } | null>(null);

  useEffect(() => setView(centred), [bitmap]);

  useEffect(() => {
    if (!bitmap) return;
    drawOnto(stageRef.current, bitmap, view);
    drawOnto(previewRef.current, bitmap, view);
  }, [bitmap, view]);

  const zoomTo = (zoom: number) =>
    setView((current) => {
      const next = clampZoom(zoom);
      return { zoom: next, offset: bitmap ? clampOffset(current.offset, bitmap.width, bitmap.height, next) : current.offset };
    });

  // The wheel zooms instead of scrolling the dialog, which needs a listener that may cancel.
  useEffect(() => {
    const stage = stageBoxRef.current;
    if (!stage || !bitmap) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setView((current) => {
        const zoom = clampZoom(current.zoom - event.deltaY / 400);
        return { zoom, offset: clampOffset(current.offset, bitmap.width, bitmap.height, zoom) };
      });
    };
    stage.addEventListener('wheel', onWheel, { passive: false });
    return () => stage.removeEventListener('wheel', onWheel);
  }, [bitmap]);

  const startPan = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!bitmap) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    pan.current = { pointer: event.pointerId, x: event.clientX, y: event.clientY, from: view.offset };
  };
  const movePan = (event: ReactPointerEvent<HTMLDivElement>) => {
    const start = pan.current;
    if (!start || start.pointer !== event.pointerId || !bitmap) return;
    const offset = { x: start.from.x + event.clientX - start.x, y: start.from.y + event.clientY - start.y };
    setView((current) => ({ zoom: current.zoom, offset: clampOffset(offset, bitmap.width, bitmap.height, current.zoom) }));
  };
  const endPan = () => {
    pan.current = null;
  };

  const save = async () => {
    if (!bitmap || saving) return;
    setSaving(true);
    setError(null);
    try {
      const canvas = document.createElement('canvas');
      canvas.width = OUTPUT_SIZE;
      canvas.height = OUTPUT_SIZE;
      drawOnto(canvas, bitmap, view);
      const image = await encodePhoto(canvas);
      if (!image) throw new Error(translate('photo.failed'));
      await onSave(image);
      showToast(translate('photo.saved'));
      onClose();
    } catch (err) {
      setError(errorTextOr(err, translate('photo.failed')));
      setSaving(false);
    }
  };

  const shownError = error ?? (failed ? translate('photo.invalid') : null);
  const heavy = file.size > COMPRESS_THRESHOLD;
  return (
    <Modal title={title} onClose={() => (saving ? undefined : onClose())}>
      <div
        ref={stageBoxRef}
        className="crop-stage"
        style={{ width: STAGE_SIZE, height: STAGE_SIZE }}
        onPointerDown={startPan}
        onPointerMove={movePan}
        onPointerUp={endPan}
        onPointerCancel={endPan}
      >
        <canvas ref={stageRef} width={STAGE_SIZE} height={STAGE_SIZE} />
        <div className="crop-mask" />
        {!bitmap && !failed ? <span className="crop-loading muted">{translate('common.loading')}</span> : null}
      </div>
      <p className="hint crop-hint">{translate('photo.cropHint')}</p>
      <label className="crop-zoom row">
        <span>{translate('photo.zoom')}</span>
        <input
          className="grow"
          type="range"
          min={MIN_ZOOM}
          max={MAX_ZOOM}
          step={0.01}
          value={view.zoom}
          aria-label={translate('photo.zoom')}
          disabled={!bitmap}
          onChange={(event) => zoomTo(Number(event.target.value))}
        />
      </label>
      <div className="crop-preview-row row">
        <canvas ref={previewRef} className="crop-preview" width={PREVIEW_SIZE} height={PREVIEW_SIZE} />
        <span className="muted small">
          {translate('photo.preview')}
          {heavy ? ` · ${translate('photo.compressed')}` : ''}
        </span>
      </div>
      {saving ? <progress className="crop-progress" role="progressbar" aria-label={translate('photo.saving')} /> : null}
      {shownError ? (
        <p className="error" role="alert">
          {shownError}
        </p>
      ) : null}
      <div className="row">
        <span className="grow" />
        <button type="button" className="btn" disabled={saving} onClick={onClose}>
          {translate('photo.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={!bitmap || saving} onClick={() => void save()}>
          {translate(saving ? 'photo.saving' : 'photo.save')}
        </button>
      </div>
    </Modal>
  );
}
