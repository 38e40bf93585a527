import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { useBlobUrl } from '../blobCache';
import type { SignatureKind } from './signatureImage';
import { MAX_SAVED, type SavedSignature } from './useSignatures';
import { sessionGuard } from '../../frame/kit';

/** A saved signature's image, fetched privately; a spinner while it loads. */
export function SignatureImage({ s }: { s: SavedSignature }) {
  const { url, failed } = useBlobUrl(s.url);
  if (url) return <img className="sig-image" src={url} alt="" draggable={false} />;
  return failed ? <span className="att-failed">⚠</span> : <span className="spinner" />;
}

/** A saved signature with its use and delete buttons. */
export function SavedTile({ s, onPick, onDelete }: { s: SavedSignature; onPick: () => void; onDelete: () => void }) {
  return (
    <div className="sig-tile">
      <button type="button" className="sig-tile-use" aria-label={translate('sign.use')} onClick={onPick}>
        <SignatureImage s={s} />
      </button>
      <button type="button" className="icon-btn sig-tile-delete" aria-label={translate('sign.delete')} title={translate('sign.delete')} onClick={onDelete}>
        🗑
      </button>
    </div>
  );
}

/** The "＋" tile that opens the capture dialog, disabled once 12 signatures are saved. */
export function NewSignatureTile({ kind, saved, onOpen }: { kind: SignatureKind; saved: number; onOpen: () => void }) {
  const full = saved >= MAX_SAVED;
  const label = translate(kind === 'initials' ? 'sign.newInitials' : 'sign.newSignature');
  return (
    <button type="button" className="sig-tile sig-tile-new" disabled={full} title={full ? translate('sign.tooMany', { n: MAX_SAVED }) : label} onClick={onOpen}>
      <span aria-hidden="true">＋</span>
      <span className="small">{label}</span>
    </button>
  );
}

/** Asks, deletes the saved signature and drops it from the list; true once gone. */
export async function deleteSavedSignature(s: SavedSignature, remove: (id: string) => void): Promise<boolean> {
  if (!window.confirm(translate('sign.deleteConfirm'))) return false;
  const sameSession = sessionGuard();
  try {
    await clientStore.deleteSignature(s.id);
    if (!sameSession()) return false;
    remove(s.id);
    return true;
  } catch (error) {
    if (sameSession()) showToast(errorText(error));
    return false;
  }
}
