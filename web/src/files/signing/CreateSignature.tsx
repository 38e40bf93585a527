import { useEffect, useRef, useState } from 'react';
import SignaturePad, { type PointGroup } from 'signature_pad';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import {
  MAX_TYPED,
  TYPED_FONTS,
  cleanSignaturePhoto,
  inkCss,
  initialsOf,
  maxTrimSize,
  renderTypedSignature,
  signatureInks,
  trimSignature,
  type Ink,
  type InkName,
  type SignatureKind,
  type SignatureSource,
} from './signatureImage';
import { loadTypedFonts } from './typedFonts';
import { toSavedSignature, type SavedSignature } from './useSignatures';
import { sessionGuard } from '../../frame/kit';

/** What the active tab can hand over: its canvas, or null while nothing is captured. */
type Capture = { current: () => HTMLCanvasElement | null };

interface TabProps {
  kind: SignatureKind;
  ink: Ink;
  capture: Capture;
  onEmpty: (empty: boolean) => void;
}

function DrawSignature({ kind, ink, capture, onEmpty }: TabProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const padRef = useRef<SignaturePad | null>(null);
  const inkRef = useRef(ink);
  inkRef.current = ink;

  useEffect(() => {
    const canvas = canvasRef.current!;
    const pad = new SignaturePad(canvas, { minWidth: 1.2, maxWidth: 3.6, velocityFilterWeight: 0.6, penColor: inkCss(inkRef.current) });
    padRef.current = pad;
    const fit = () => {
      const strokes = pad.toData();
      const ratio = Math.max(window.devicePixelRatio || 1, 2);
      canvas.width = Math.max(1, Math.round(canvas.offsetWidth * ratio));
      canvas.height = Math.max(1, Math.round(canvas.offsetHeight * ratio));
      canvas.getContext('2d')?.scale(ratio, ratio);
      pad.clear();
      pad.fromData(strokes);
    };
    fit();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(fit);
    observer?.observe(canvas);
    const onStroke = () => onEmpty(pad.isEmpty());
    pad.addEventListener('endStroke', onStroke);
    capture.current = () => (pad.isEmpty() ? null : canvas);
    return () => {
      observer?.disconnect();
      pad.removeEventListener('endStroke', onStroke);
      pad.off();
      capture.current = () => null;
    };
  }, [capture, onEmpty]);

  useEffect(() => {
    const pad = padRef.current;
    if (!pad) return;
    pad.penColor = inkCss(ink);
    const strokes: PointGroup[] = pad.toData().map((group) => ({ ...group, penColor: inkCss(ink) }));
    pad.clear();
    pad.fromData(strokes);
  }, [ink]);

  return (
    <div className={`sig-pad ${kind}`}>
      <canvas ref={canvasRef} className="sig-pad-canvas" />
      <span className="sig-pad-line" aria-hidden="true" />
      <span className="sig-pad-hint small muted">{translate('sign.drawHere')}</span>
      <button
        type="button"
        className="btn sig-pad-clear"
        onClick={() => {
          padRef.current?.clear();
          onEmpty(true);
        }}
      >
        {translate('sign.clear')}
      </button>
    </div>
  );
}

function TypeSignature({ kind, ink, capture, onEmpty }: TabProps) {
  const name = useClientStore((s) => s.data?.me.name ?? '');
  const [text, setText] = useState(() => (kind === 'initials' ? initialsOf(name) : name).slice(0, MAX_TYPED));
  const [font, setFont] = useState<string>(TYPED_FONTS[0]);
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let live = true;
    void loadTypedFonts().then(() => live && setReady(true));
    return () => {
      live = false;
    };
  }, []);
  useEffect(() => {
    onEmpty(!text.trim());
    capture.current = () => renderTypedSignature(text, font, ink);
    return () => {
      capture.current = () => null;
    };
  }, [text, font, ink, capture, onEmpty]);
  return (
    <div className="sig-typed">
      <input className="input" value={text} maxLength={MAX_TYPED} placeholder={translate('sign.typePh')} autoFocus onChange={(e) => setText(e.target.value)} />
      <div className={`sig-fonts${ready ? '' : ' loading'}`} role="radiogroup">
        {TYPED_FONTS.map((f) => (
          <button key={f} type="button" role="radio" aria-checked={font === f} className={`sig-font${font === f ? ' on' : ''}`} style={{ fontFamily: `"${f}", cursive`, color: inkCss(ink) }} onClick={() => setFont(f)}>
            {text.trim() || translate('sign.typePh')}
          </button>
        ))}
      </div>
    </div>
  );
}

const NARROW = 861;

function PhotoSignature({ ink, capture, onEmpty }: TabProps) {
  const [image, setImage] = useState<File | null>(null);
  const [keepColor, setKeepColor] = useState(false);
  // The threshold asked for by the slider (null: the automatic one) and what the last cleaning used.
  const [asked, setAsked] = useState<number | null>(null);
  const [cleaned, setCleaned] = useState<{ threshold: number; automatic: number; preview: string } | null>(null);
  const pick = useRef<HTMLInputElement>(null);
  const camera = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!image) return;
    let live = true;
    cleanSignaturePhoto(image, keepColor ? null : ink, asked).then(
      (result) => {
        if (!live) return;
        setCleaned({ threshold: result.threshold, automatic: result.automatic, preview: result.canvas.toDataURL('image/png') });
        capture.current = () => result.canvas;
        onEmpty(false);
      },
      () => {
        if (!live) return;
        showToast(translate('sign.photoError'));
        setImage(null);
        setCleaned(null);
        capture.current = () => null;
        onEmpty(true);
      },
    );
    return () => {
      live = false;
    };
  }, [image, keepColor, ink, asked, capture, onEmpty]);
  useEffect(
    () => () => {
      capture.current = () => null;
    },
    [capture],
  );

  const chosen = (files: FileList | null) => {
    const file = files?.[0];
    if (!file) return;
    setAsked(null);
    setCleaned(null);
    setImage(file);
  };
  return (
    <div className="sig-photo">
      <div className="row">
        {window.innerWidth < NARROW ? (
          <button type="button" className="btn" onClick={() => camera.current?.click()}>
            {`📷 ${translate('sign.takePhoto')}`}
          </button>
        ) : null}
        <button type="button" className="btn" onClick={() => pick.current?.click()}>
          {`🖼 ${translate('sign.pickImage')}`}
        </button>
        <input ref={pick} type="file" accept="image/*" hidden onChange={(e) => chosen(e.target.files)} />
        <input ref={camera} type="file" accept="image/*" capture="environment" hidden onChange={(e) => chosen(e.target.files)} />
      </div>
      {cleaned ? <img className="sig-photo-preview" src={cleaned.preview} alt="" /> : <p className="small muted">{translate('sign.photoHint')}</p>}
      {image && cleaned ? (
        <div className="sig-photo-options">
          <label className="row">
            <input type="checkbox" checked={keepColor} onChange={(e) => setKeepColor(e.target.checked)} />
            {translate('sign.keepColor')}
          </label>
          <label className="row">
            {translate('sign.cleanBg')}
            <input
              type="range"
              min={Math.max(40, cleaned.automatic - 70)}
              max={Math.min(250, cleaned.automatic + 70)}
              value={cleaned.threshold}
              onChange={(e) => setAsked(Number(e.target.value))}
            />
          </label>
        </div>
      ) : null}
    </div>
  );
}

const TABS: SignatureSource[] = ['drawn', 'typed', 'uploaded'];
const TAB_VIEW = { drawn: DrawSignature, typed: TypeSignature, uploaded: PhotoSignature };

/** The capture dialog: draw, type or photograph a signature, trimmed and saved as a PNG. */
export function CreateSignature({ kind, onClose, onSaved }: { kind: SignatureKind; onClose: () => void; onSaved: (s: SavedSignature) => void }) {
  const [tab, setTab] = useState<SignatureSource>('drawn');
  const [inkName, setInkName] = useState<InkName>('blue');
  const [empty, setEmpty] = useState(true);
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const [capture] = useState<Capture>(() => ({ current: () => null }));
  const View = TAB_VIEW[tab];

  const save = async () => {
    setSaving(true);
    setError('');
    const sameSession = sessionGuard();
    try {
      const canvas = capture.current();
      const max = maxTrimSize(kind);
      const trimmed = canvas ? await trimSignature(canvas, max.width, max.height) : null;
      if (!trimmed) {
        setError(translate('sign.empty'));
        return;
      }
      const saved = toSavedSignature(await clientStore.createSignature(trimmed.png, kind, tab));
      if (!sameSession()) return;
      if (saved) onSaved({ ...saved, width: saved.width ?? trimmed.width, height: saved.height ?? trimmed.height });
    } catch (err) {
      if (sameSession()) setError(errorText(err));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal title={translate(kind === 'initials' ? 'sign.newInitials' : 'sign.newSignature')} onClose={onClose}>
      <div className="sig-create">
        <div className="sig-tabs" role="tablist">
          {TABS.map((t) => (
            <button
              key={t}
              type="button"
              role="tab"
              aria-selected={tab === t}
              className={`sig-tab${tab === t ? ' on' : ''}`}
              onClick={() => {
                setTab(t);
                setEmpty(true);
                setError('');
              }}
            >
              {translate(`sign.tab.${t}`)}
            </button>
          ))}
        </div>
        <View kind={kind} ink={signatureInks[inkName]} capture={capture} onEmpty={setEmpty} />
        <div className="row sig-inks">
          <span className="small">{translate('sign.ink')}</span>
          {(Object.keys(signatureInks) as InkName[]).map((name) => (
            <button
              key={name}
              type="button"
              className={`sig-ink${inkName === name ? ' on' : ''}`}
              aria-label={translate(`sign.ink.${name}`)}
              aria-pressed={inkName === name}
              style={{ background: inkCss(signatureInks[name]) }}
              onClick={() => setInkName(name)}
            />
          ))}
        </div>
        <p className="small muted">{translate('sign.privacy')}</p>
        {error ? <p className="error sig-error">{error}</p> : null}
        <div className="row end">
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="button" className="btn primary sig-save" disabled={saving || empty} onClick={() => void save()}>
            {saving ? translate('common.wait') : translate('sign.saveUse')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
