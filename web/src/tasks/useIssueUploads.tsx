// The files of one note or comment: uploaded one by one as they come, kept until sent or removed.
import { useCallback, useEffect, useRef, useState, type ClipboardEvent, type DragEvent } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';

export const maxNoteFiles = 10;

export interface UploadedFile {
  id: string;
  name: string;
  /** An object address of an image file, for its chip. */
  preview: string | null;
}

/** A pasted screenshot arrives as "image.png": it gets the time it was taken, in UTC. */
export function uploadName(file: File, now: Date = new Date()): string {
  if (file.name && file.name !== 'image.png') return file.name;
  return `captura-${now.toISOString().slice(0, 19).replace(/[T:]/g, '')}.png`;
}

const filesOf = (transfer: DataTransfer | null) => Array.from(transfer?.files ?? []);

export function useIssueUploads(issueId: string) {
  const [files, setFiles] = useState<UploadedFile[]>([]);
  const [uploading, setUploading] = useState(false);
  const held = useRef<UploadedFile[]>([]);
  held.current = files;
  const busy = useRef(false);

  useEffect(
    () => () => {
      for (const f of held.current) if (f.preview) URL.revokeObjectURL(f.preview);
    },
    [],
  );

  const add = useCallback(
    async (picked: readonly File[]) => {
      if (busy.current) return;
      const room = maxNoteFiles - held.current.length;
      const batch = picked.slice(0, Math.max(0, room));
      if (batch.length === 0) return;
      busy.current = true;
      setUploading(true);
      try {
        for (const file of batch) {
          const stored = await clientStore.uploadIssueAttachment(issueId, file, uploadName(file));
          const preview = file.type.startsWith('image/') ? URL.createObjectURL(file) : null;
          setFiles((list) => [...list, { id: stored.id, name: stored.name || file.name, preview }]);
        }
      } catch (error) {
        showToast(errorText(error));
      } finally {
        busy.current = false;
        setUploading(false);
      }
    },
    [issueId],
  );

  const remove = useCallback((id: string) => {
    setFiles((list) => {
      const gone = list.find((f) => f.id === id);
      if (gone?.preview) URL.revokeObjectURL(gone.preview);
      return list.filter((f) => f.id !== id);
    });
  }, []);

  const clear = useCallback(() => {
    for (const f of held.current) if (f.preview) URL.revokeObjectURL(f.preview);
    setFiles([]);
  }, []);

  const onPaste = useCallback(
    (event: ClipboardEvent) => {
      const pasted = filesOf(event.clipboardData);
      if (pasted.length === 0) return;
      event.preventDefault();
      void add(pasted);
    },
    [add],
  );

  const onDrop = useCallback(
    (event: DragEvent) => {
      const dropped = filesOf(event.dataTransfer);
      if (dropped.length === 0) return;
      event.preventDefault();
      event.stopPropagation();
      void add(dropped);
    },
    [add],
  );

  return { files, uploading, add, remove, clear, onPaste, onDrop, full: files.length >= maxNoteFiles };
}

export type IssueUploads = ReturnType<typeof useIssueUploads>;

/** The 📎 button with its hidden picker, and the chips of what was uploaded. */
export function UploadControls({ uploads }: { uploads: IssueUploads }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <button
        type="button"
        className="icon-btn attach-btn"
        title={translate('issue.attachTitle')}
        aria-label={translate('issue.attachTitle')}
        disabled={uploads.uploading || uploads.full}
        onClick={() => input.current?.click()}
      >
        📎
      </button>
      <input
        ref={input}
        type="file"
        multiple
        hidden
        onChange={(event) => {
          const picked = Array.from(event.currentTarget.files ?? []);
          event.currentTarget.value = '';
          void uploads.add(picked);
        }}
      />
    </>
  );
}

export function UploadChips({ uploads }: { uploads: IssueUploads }) {
  if (uploads.files.length === 0) return null;
  return (
    <div className="upload-chips">
      {uploads.files.map((f) => (
        <span key={f.id} className="upload-chip">
          {f.preview ? <img src={f.preview} alt={f.name} /> : `📎 ${f.name}`}
          <button type="button" className="icon-btn" aria-label={translate('issue.remove')} onClick={() => uploads.remove(f.id)}>
            ×
          </button>
        </span>
      ))}
    </div>
  );
}
