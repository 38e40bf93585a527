// Text files open by being saved under their name.
import type { Attachment } from '../core/entities';
import { downloadAttachment } from './blobCache';

export function openCodeSheet(a: Attachment): Promise<void> {
  return downloadAttachment(a);
}
