import type { Mirror } from './mirror';

/** Attachment and voice-note summaries of previews and notices, and the public file page. */
export const es = {
  'att.photo': '📷 Foto',
  'att.photos': '📷 {n} fotos',
  'att.video': '🎥 Video',
  'att.videos': '🎥 {n} videos',
  'att.media': '🖼 {n} fotos y videos',
  'att.file': '📎 {name}',
  'att.files': '📎 {n} archivos',
  'voice.preview': '🎤 Nota de voz ({d})',
  'voice.previewShort': '🎤 Nota de voz',
  'flink.title': 'Archivo compartido desde tolmur',
};

export const en: Mirror<typeof es> = {
  'att.photo': '📷 Photo',
  'att.photos': '📷 {n} photos',
  'att.video': '🎥 Video',
  'att.videos': '🎥 {n} videos',
  'att.media': '🖼 {n} photos and videos',
  'att.file': '📎 {name}',
  'att.files': '📎 {n} files',
  'voice.preview': '🎤 Voice note ({d})',
  'voice.previewShort': '🎤 Voice note',
  'flink.title': 'File shared from tolmur',
};
