// What the other features may use of attachments, drafts, file links and the viewers.
export { fileSize, isImage } from './attachmentKinds';
export { AttachmentsView } from './AttachmentsView';
export { downloadAttachment, useBlobUrl } from './blobCache';
export { openCodeSheet } from './codeSheet';
export { useDrafts } from './drafts';
export { DraftTray } from './DraftTray';
export { FileChip } from './FileChip';
export { hasFileDrag, readFileDragData } from './fileDrag';
export { createFileLink, fileLinkShareText, formatLinkDate, revokeFileLink } from './fileLinks';
export type { FileLinkRecord } from './fileLinks';
export { GifButton, gifCommand, openGifPicker } from './GifButton';
export { pickFiles } from './pickFiles';
export { isTextPreviewable, textPreviewMaxBytes } from './textPreview';
export { VoiceRecorder } from './voice/VoiceRecorder';
