import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { cutCodeUnits } from '../../core/helpers';
import { fetchTemplateImage, type MemeTemplate } from './gifRequests';
import { translate } from '../../frame/i18n';
import { loadMemeFont } from './memeFont';
import { drawMeme, maxMemeText, memeCanvasSize } from './memeRules';
import { OutsideLink } from './PanelParts';

interface Props {
  template: MemeTemplate;
  disabled: boolean;
  onBack: () => void;
  onSend: (jpeg: Blob) => void;
}

type Stage = { state: 'loading' } | { state: 'ready'; image: ImageBitmap } | { state: 'failed' };

const JPEG_QUALITY = 0.9;
const STAGE_HEIGHT = 320;

/** The meme editor: the template on a canvas with its two texts, sent as a JPEG. */
export function MemeEditor({ template, disabled, onBack, onSend }: Props) {
  const [stage, setStage] = useState<Stage>({ state: 'loading' });
  const [top, setTop] = useState('');
  const [bottom, setBottom] = useState('');
  const [percent, setPercent] = useState(100);
  const canvas = useRef<HTMLCanvasElement>(null);
  const topField = useRef<HTMLTextAreaElement>(null);
  const size = memeCanvasSize(template.width, template.height);

  useEffect(() => {
    const abort = new AbortController();
    let image: ImageBitmap | null = null;
    (async () => {
      await loadMemeFont();
      const blob = await fetchTemplateImage(template.url, abort.signal);
      image = await createImageBitmap(blob);
      if (abort.signal.aborted) return image.close();
      setStage({ state: 'ready', image });
    })().catch(() => {
      if (!abort.signal.aborted) setStage({ state: 'failed' });
    });
    return () => {
      abort.abort();
      image?.close();
    };
  }, [template.url]);

  useEffect(() => {
    if (stage.state === 'ready') topField.current?.focus();
  }, [stage.state]);

  useEffect(() => {
    const context = canvas.current?.getContext('2d');
    if (stage.state !== 'ready' || !context) return;
    drawMeme(context, stage.image, size.width, size.height, { top, bottom, scale: percent / 100 });
  }, [stage, top, bottom, percent, size.width, size.height]);

  const canSend = stage.state === 'ready' && !disabled && (top.trim() !== '' || bottom.trim() !== '');
  const send = () => {
    if (!canSend) return;
    canvas.current?.toBlob((blob) => {
      if (blob) onSend(blob);
    }, 'image/jpeg', JPEG_QUALITY);
  };
  const onFieldKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      send();
    }
  };

  return (
    <div className="meme-editor">
      <div className="row">
        <button type="button" className="btn" disabled={disabled} onClick={onBack}>
          {translate('gif.back')}
        </button>
        <strong className="grow meme-name">{template.title}</strong>
        <OutsideLink className="small" url={template.sourceUrl} label={translate('gif.source')} />
      </div>
      <div className="meme-stage" style={{ aspectRatio: `${size.width} / ${size.height}`, width: `min(100%, ${Math.round((STAGE_HEIGHT * size.width) / size.height)}px)` }}>
        {stage.state === 'failed' ? (
          <p className="meme-fail small" role="alert">
            {translate('gif.memeFail')}
          </p>
        ) : stage.state === 'loading' ? (
          <p className="muted small">{translate('gif.loading')}</p>
        ) : null}
        <canvas
          ref={canvas}
          width={size.width}
          height={size.height}
          role="img"
          hidden={stage.state !== 'ready'}
          aria-label={`${translate('gif.preview')}: ${template.title}. ${top} ${bottom}`}
        />
      </div>
      <label className="meme-field">
        <span className="small">{translate('gif.top')}</span>
        <textarea ref={topField} rows={2} value={top} disabled={disabled} onChange={(e) => setTop(cutCodeUnits(e.target.value, maxMemeText))} onKeyDown={onFieldKey} />
      </label>
      <label className="meme-field">
        <span className="small">{translate('gif.bottom')}</span>
        <textarea rows={2} value={bottom} disabled={disabled} onChange={(e) => setBottom(cutCodeUnits(e.target.value, maxMemeText))} onKeyDown={onFieldKey} />
      </label>
      <label className="meme-field">
        <span className="small">{`${translate('gif.size')} · ${percent}%`}</span>
        <input type="range" min={60} max={160} step={5} value={percent} disabled={disabled} onChange={(e) => setPercent(Number(e.target.value))} />
      </label>
      <div className="modal-actions">
        <button type="button" className="btn primary" disabled={!canSend} onClick={send}>
          {translate('gif.send')}
        </button>
      </div>
    </div>
  );
}
