// The images of one message, one at a time in the full-window viewer; the focus goes back where it was.
import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import type { Attachment } from '../core/entities';
import { translate } from '../frame/i18n';
import { PaperPortal } from '../frame/overlays';
import { downloadAttachment, useBlobUrl } from './blobCache';
import { imageMenuItems } from './imageCopy';
import { ImageViewer } from './viewer/ImageViewer';

export default function ImageGallery({ list, start, onClose }: { list: readonly Attachment[]; start: number; onClose: () => void }) {
  const [returnTo] = useState(() => document.activeElement);
  const [index, setIndex] = useState(start);
  const image = list[index]!;
  const { url, failed } = useBlobUrl(image.url ?? null);

  useEffect(
    () => () => {
      if (returnTo instanceof HTMLElement && returnTo.isConnected) returnTo.focus({ preventScroll: true });
    },
    [returnTo],
  );

  return createPortal(
    <PaperPortal>
      <div className="overlay viewer-overlay">
        <ImageViewer
          key={url ?? `wait-${index}`}
          name={image.name}
          url={url}
          failed={failed}
          count={list.length > 1 ? translate('att.count', { i: index + 1, n: list.length }) : ''}
          onClose={onClose}
          onDownload={() => void downloadAttachment(image)}
          onPrevious={index > 0 ? () => setIndex(index - 1) : undefined}
          onNext={index < list.length - 1 ? () => setIndex(index + 1) : undefined}
          imageMenu={imageMenuItems(image)}
        />
      </div>
    </PaperPortal>,
    document.body,
  );
}
