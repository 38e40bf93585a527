// Copying an image attachment: always a PNG on the clipboard, through the desktop shell's command when
// the page runs inside it, else through the browser's clipboard. Both sides refuse the same sizes.
import type { Attachment } from '../core/entities';
import { shellBridge } from '../core/shellBridge';
import { clientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { showToast, type MenuItem } from '../frame/overlays';
import { downloadAttachment } from './blobCache';
import { sessionGuard } from '../frame/kit';

export const COPY_MAX_BYTES = 25_165_824;
export const COPY_MAX_PIXELS = 20_000_000;
const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

const tooLarge = () => new Error(translate('image.imageTooLarge'));
const cannotCopy = () => new Error(translate('image.imageCannotCopied'));

/** The width and height a PNG's header announces, or null when the bytes are not a PNG's beginning. */
export function pngHeaderSize(head: Uint8Array): { width: number; height: number } | null {
  if (head.length < 24 || PNG_SIGNATURE.some((byte, i) => head[i] !== byte)) return null;
  const data = new DataView(head.buffer, head.byteOffset, head.byteLength);
  return { width: data.getUint32(16), height: data.getUint32(20) };
}

/** Whether the attachment's own record already says it is over the limits. */
export function recordTooLarge(a: Pick<Attachment, 'sizeBytes' | 'width' | 'height'>): boolean {
  if ((a.sizeBytes ?? 0) > COPY_MAX_BYTES) return true;
  return Boolean(a.width && a.height && a.width * a.height > COPY_MAX_PIXELS);
}

async function checkedPng(file: Blob): Promise<Blob> {
  const size = pngHeaderSize(new Uint8Array(await file.slice(0, 24).arrayBuffer()));
  if (!size || size.width * size.height > COPY_MAX_PIXELS) throw cannotCopy();
  return file;
}

async function encodedPng(file: Blob): Promise<Blob> {
  const bitmap = await createImageBitmap(file);
  try {
    if (bitmap.width * bitmap.height > COPY_MAX_PIXELS) throw new Error('Image too large');
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('Canvas unavailable');
    context.drawImage(bitmap, 0, 0);
    const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!png) throw new Error('Image unavailable');
    if (png.size > COPY_MAX_BYTES) throw tooLarge();
    return png;
  } finally {
    bitmap.close();
  }
}

/** The attachment as a PNG within the limits; `check` runs after every await. */
async function makePng(path: string, check: () => void): Promise<Blob> {
  const file = await clientStore.fetchBlob(path);
  check();
  if (file.size > COPY_MAX_BYTES) throw tooLarge();
  const png = file.type.toLowerCase() === 'image/png' ? await checkedPng(file) : await encodedPng(file);
  check();
  return png;
}

export async function copyAttachmentImage(a: Attachment): Promise<void> {
  const path = a.url ?? '';
  const sameSession = sessionGuard();
  const privacy = clientStore.getWaPathPrivacyIdentity(path);
  const check = () => {
    if (!sameSession() || clientStore.getWaPathPrivacyIdentity(path) !== privacy) {
      throw new Error('Private media is no longer available');
    }
  };
  try {
    if (recordTooLarge(a)) throw tooLarge();
    if (!path) throw cannotCopy();
    if (shellBridge()) {
      const { invokeCopyImage } = await import('./shellImageCopy');
      check();
      const png = await makePng(path, check);
      const bytes = Array.from(new Uint8Array(await png.arrayBuffer()));
      check();
      await invokeCopyImage(bytes);
    } else {
      if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') {
        throw new Error(translate('image.browserCannotCopy'));
      }
      // The write starts within the user's gesture; the PNG is still being made meanwhile. When making
      // it fails, that failure says more than the clipboard's own refusal.
      const made = makePng(path, check);
      made.catch(() => undefined);
      try {
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': made })]);
      } catch (error) {
        await made;
        throw error;
      }
      await made;
    }
    check();
    const gif = (a.contentType ?? '').toLowerCase().includes('gif');
    showToast(gif ? translate('image.imageCopiedGif') : translate('image.imageCopied'));
  } catch (error) {
    if (!sameSession()) return;
    showToast(error instanceof Error ? error.message : translate('image.couldNotCopy'));
  }
}

/** The context menu of an image: copy it, or download the original. */
export function imageMenuItems(a: Attachment): MenuItem[] {
  return [
    { label: translate('image.copyImage'), icon: '⧉', onSelect: () => void copyAttachmentImage(a) },
    { label: translate('image.downloadOriginal'), icon: '↓', onSelect: () => void downloadAttachment(a) },
  ];
}
