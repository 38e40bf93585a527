// Attachments of a shared mail come from the sharer's mailbox at the moment they are opened.
import { clientStore } from '../core/store/clientStore';
import { errorText } from '../frame/i18n';
import { showToast } from '../frame/overlays';

export interface MailAttachment {
  id: string;
  name: string;
  size?: number;
  contentType?: string | null;
}

const REVOKE_MS = 60_000;
/** Types that can carry script: shown at the app's origin they would run in the page. */
const SCRIPTED_TYPE = /svg|xml|html|javascript|ecmascript/i;

/** Pictures and PDFs open in a window of their own; everything else is only ever downloaded. */
export function opensInWindow(contentType: string | null | undefined): boolean {
  const type = (contentType ?? '').trim().toLowerCase();
  if (SCRIPTED_TYPE.test(type)) return false;
  return type.startsWith('image/') || type === 'application/pdf';
}

function download(url: string, name: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
}

export async function openMailAttachment(mailId: string, attachment: MailAttachment): Promise<void> {
  const claimed = (attachment.contentType ?? '').trim().toLowerCase();
  // Opened before the first await, while the click still counts as the user's.
  const shown = opensInWindow(claimed) ? window.open('', '_blank') : null;
  try {
    const blob = await clientStore.fetchBlob(clientStore.mailAttachmentPath(mailId, attachment.id));
    // The window gets the bytes under the type that was checked, never the type the answer claims.
    const inWindow = shown !== null && opensInWindow(blob.type || claimed);
    const file = new Blob([blob], { type: inWindow ? claimed : 'application/octet-stream' });
    const url = URL.createObjectURL(file);
    if (inWindow) {
      shown.opener = null;
      shown.location.href = url;
    } else {
      shown?.close();
      download(url, attachment.name);
    }
    setTimeout(() => URL.revokeObjectURL(url), REVOKE_MS);
  } catch (err) {
    shown?.close();
    showToast(errorText(err));
  }
}
