import { useEffect, useState } from 'react';
import { translate, errorText } from '../../frame/i18n';
import { Modal } from '../../frame/overlays';
import { driveApi, type DriveFile } from '../drive/driveApi';
import { sessionGuard } from '../../frame/kit';

/** A note's file through the address the service hands out for it, never its own API path. */
export function FilePreview({ file, onClose }: { file: DriveFile; onClose: () => void }) {
  const [url, setUrl] = useState<string | null>(null);
  const [error, setError] = useState('');
  useEffect(() => {
    const sameSession = sessionGuard();
    driveApi.link(file.id).then(
      (answer) => {
        if (!sameSession()) return;
        const parsed = new URL(answer.url, location.href);
        if (parsed.protocol === 'http:' || parsed.protocol === 'https:') setUrl(parsed.href);
      },
      (failure: unknown) => sameSession() && setError(errorText(failure)),
    );
    return sameSession.end;
  }, [file.id]);
  const type = file.contentType.toLowerCase();
  return (
    <Modal title={file.name} onClose={onClose}>
      <div className="note-preview">
        {error ? <p role="alert">{error}</p> : null}
        {url && type.startsWith('image/') ? <img src={url} alt={file.name} /> : null}
        {url && type.startsWith('video/') ? <video src={url} controls /> : null}
        {url && !type.startsWith('image/') && !type.startsWith('video/') ? <p className="muted">{translate('notes.openDocumentView')}</p> : null}
        {url ? (
          <a className="btn note-preview-open" href={url} target="_blank" rel="noopener noreferrer">
            {translate('notes.openFile')}
          </a>
        ) : null}
      </div>
    </Modal>
  );
}
