// The images of one message, one at a time in a dialog.
import { useState } from 'react';
import type { Attachment } from '../core/entities';
import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { useBlobUrl } from './blobCache';

export default function ImageGallery({ images, index, onClose }: { images: readonly Attachment[]; index: number; onClose: () => void }) {
  const [at, setAt] = useState(index);
  const image = images[at]!;
  const { url, failed } = useBlobUrl(image.url ?? null);
  return (
    <Modal title={translate('att.count', { i: at + 1, n: images.length })} onClose={onClose}>
      <div className="gallery">
        {url ? <img className="gallery-image" src={url} alt={image.name} /> : <span className="gallery-wait">{failed ? '⚠' : ''}</span>}
        {images.length > 1 ? (
          <div className="gallery-steps">
            <button type="button" className="btn" aria-label={translate('att.prev')} disabled={at === 0} onClick={() => setAt(at - 1)}>
              ‹
            </button>
            <button type="button" className="btn" aria-label={translate('att.next')} disabled={at === images.length - 1} onClick={() => setAt(at + 1)}>
              ›
            </button>
          </div>
        ) : null}
      </div>
    </Modal>
  );
}
