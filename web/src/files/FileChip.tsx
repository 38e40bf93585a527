import { translate } from '../frame/i18n';
import { ShownName } from '../frame/kit';
import { fileIcon, fileSize, isPdf, type FileShape } from './attachmentKinds';

interface FileChipProps {
  a: FileShape & { signing?: { signerName: string } | null };
  onRemove?: () => void;
  /** Replaces the size line. */
  status?: string;
}

function secondLine(a: FileChipProps['a'], status: string | undefined): string {
  if (status) return status;
  const size = fileSize(a.sizeBytes ?? 0);
  if (a.signing && isPdf(a)) return `${translate('att.signedBy', { name: a.signing.signerName })} · ${size}`;
  return size;
}

/** A file as an icon, its name and a size or status line. */
export function FileChip({ a, onRemove, status }: FileChipProps) {
  return (
    <span className="file-chip">
      <span className="file-chip-icon" aria-hidden="true">
        {fileIcon(a)}
      </span>
      <span className="file-chip-text">
        <ShownName className="file-chip-name" name={a.name} file />
        <span className="file-chip-size small muted">{secondLine(a, status)}</span>
      </span>
      {onRemove ? (
        <button type="button" className="icon-btn file-chip-remove" aria-label={translate('att.remove')} onClick={onRemove}>
          ×
        </button>
      ) : null}
    </span>
  );
}
