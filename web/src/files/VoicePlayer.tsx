// A voice note as the browser's audio player over its private blob.
import type { Attachment } from '../core/entities';
import { useBlobUrl } from './blobCache';

export default function VoicePlayer({ a }: { a: Attachment }) {
  const { url, failed } = useBlobUrl(a.url ?? null);
  if (failed) return <span className="voice-failed">⚠</span>;
  return url ? <audio className="voice-player" controls preload="metadata" src={url} aria-label={a.name} /> : null;
}
