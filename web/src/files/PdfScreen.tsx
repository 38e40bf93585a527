// The PDF screen of an attachment, loaded with pdf.js only when a PDF is first opened.
import type { Attachment } from '../core/entities';
import Sign from './signing/Sign';

export default function PdfScreen({ a, signing, onClose }: { a: Attachment; signing: boolean; onClose: () => void }) {
  return <Sign a={a} startSigning={signing} onClose={onClose} />;
}
