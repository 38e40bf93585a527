// A PDF hands over to the browser: it is saved under its name.
import { useEffect, useRef } from 'react';
import type { Attachment } from '../core/entities';
import { downloadAttachment } from './blobCache';

export default function PdfScreen({ a, onClose }: { a: Attachment; signing: boolean; onClose: () => void }) {
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => {
    void downloadAttachment(a).finally(() => close.current());
  }, [a]);
  return null;
}
