import { translate, useLanguage } from '../frame/i18n';
import type { DraftItem } from './drafts';
import { FileChip } from './FileChip';
import { formatBytes } from '../frame/kit';
import { formatDuration } from './formatDuration';

interface DraftTrayProps {
  drafts: readonly DraftItem[];
  onRemove: (key: string) => void;
  onRetry: (key: string) => void;
}

function RetryButton({ onRetry }: { onRetry: () => void }) {
  return (
    <button type="button" className="link-btn draft-retry" onClick={onRetry}>
      {translate('att.retry')}
    </button>
  );
}

function RemoveButton({ label, onRemove }: { label: string; onRemove: () => void }) {
  return (
    <button type="button" className="icon-btn draft-remove" aria-label={label} title={label} onClick={onRemove}>
      ×
    </button>
  );
}

function VideoDraft({ d, onRemove, onRetry }: { d: DraftItem; onRemove: () => void; onRetry: () => void }) {
  const language = useLanguage();
  const running = d.status === 'compressing' || d.status === 'uploading';
  const percent = Math.round(d.progress * 100);
  const label = translate(d.status === 'compressing' ? 'att.compressing' : 'att.uploadingPct', { p: percent });
  const done = [formatDuration(d.dto?.durationMs), formatBytes(d.dto?.sizeBytes ?? d.file.size, language)].filter(Boolean).join(' · ');
  return (
    <>
      {d.preview ? <img className="draft-preview" src={d.preview} alt="" /> : <span className="draft-icon">🎬</span>}
      {running ? (
        <div className="draft-progress" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent} aria-label={label}>
          <span style={{ width: `${percent}%` }} />
          <small>{label}</small>
        </div>
      ) : null}
      {d.status === 'done' ? <small className="draft-line">🎬 {done}</small> : null}
      {d.status === 'error' ? <RetryButton onRetry={onRetry} /> : null}
      <RemoveButton label={translate(running ? 'att.cancel' : 'att.remove')} onRemove={onRemove} />
    </>
  );
}

function ImageDraft({ d, preview, onRemove, onRetry }: { d: DraftItem; preview: string; onRemove: () => void; onRetry: () => void }) {
  return (
    <>
      <img className="draft-preview" src={preview} alt={d.file.name} />
      {d.status === 'uploading' ? <span className="spinner" role="status" aria-label={translate('att.uploading')} /> : null}
      {d.status === 'error' ? <RetryButton onRetry={onRetry} /> : null}
      <RemoveButton label={translate('att.remove')} onRemove={onRemove} />
    </>
  );
}

function FileDraft({ d, onRemove, onRetry }: { d: DraftItem; onRemove: () => void; onRetry: () => void }) {
  const name = d.file.name || 'archivo';
  const status = d.status === 'uploading' ? translate('att.uploading') : d.status === 'error' ? translate('att.failed', { name }) : undefined;
  return (
    <>
      <FileChip a={{ name, contentType: d.file.type, sizeBytes: d.file.size }} status={status} onRemove={onRemove} />
      {d.status === 'error' ? <RetryButton onRetry={onRetry} /> : null}
    </>
  );
}

/** The files waiting to go with the next message, above the composer. */
export function DraftTray({ drafts, onRemove, onRetry }: DraftTrayProps) {
  if (drafts.length === 0) return null;
  return (
    <div className="draft-tray">
      {drafts.map((d) => {
        const remove = () => onRemove(d.key);
        const retry = () => onRetry(d.key);
        return (
          <div key={d.key} className={`draft-item is-${d.status}`} title={d.error ?? d.file.name}>
            {d.video ? (
              <VideoDraft d={d} onRemove={remove} onRetry={retry} />
            ) : d.preview ? (
              <ImageDraft d={d} preview={d.preview} onRemove={remove} onRetry={retry} />
            ) : (
              <FileDraft d={d} onRemove={remove} onRetry={retry} />
            )}
          </div>
        );
      })}
    </div>
  );
}
