// What an attachment is, by its content type and name, and how a chip shows it.
import { baseType, extensionOf, isTextPreviewable, type FileShape } from './textPreview';

export type { FileShape };

export function isImage(a: FileShape): boolean {
  const type = baseType(a.contentType);
  return type.startsWith('image/') && type !== 'image/heic' && type !== 'image/heif';
}

export function isVideo(a: FileShape): boolean {
  return baseType(a.contentType).startsWith('video/');
}

export function isPdf(a: FileShape): boolean {
  return baseType(a.contentType) === 'application/pdf' || a.name.toLowerCase().endsWith('.pdf');
}

const VIDEO_EXTENSIONS = new Set(['mp4', 'm4v', 'mov', 'webm', 'mkv', '3gp']);

/** A picked file that goes through video preparation. */
export function isVideoFile(file: { name: string; type: string }): boolean {
  return file.type.startsWith('video/') || VIDEO_EXTENSIONS.has(extensionOf(file.name));
}

export { fileSize } from '../frame/kit';

const ICONS: [RegExp, string][] = [
  [/^(xls|xlsx|csv|numbers)$/, '📊'],
  [/^(doc|docx|pages|txt|rtf|md)$/, '📄'],
  [/^(zip|rar|7z|gz)$/, '🗜'],
];

export function fileIcon(a: FileShape): string {
  const type = baseType(a.contentType);
  if (type.startsWith('video/')) return '🎬';
  if (type.startsWith('image/')) return '🖼';
  if (type.startsWith('audio/')) return '🎵';
  if (isPdf(a)) return '📕';
  const extension = extensionOf(a.name);
  for (const [pattern, icon] of ICONS) if (pattern.test(extension)) return icon;
  if (isTextPreviewable(a)) return '🧾';
  return '📎';
}

/** The shown aspect ratio of a picture or video: its own when known, else the fallback, kept within bounds. */
export function aspectRatio(a: { width?: number | null; height?: number | null }, fallback: number, low: number, high: number): number {
  const ratio = a.width && a.height ? a.width / a.height : fallback;
  return Math.min(high, Math.max(low, ratio));
}
