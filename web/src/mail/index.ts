// What the other features may use of mail and WhatsApp: shared cards, pinned mail, the pickers.
export { PinnedMailList } from './mailPins';
export { openSharedForward } from './openMailDialogs';
export { openSharedMail } from './openSharedMail';
export { WhatsAppIcon } from './ProviderIcons';
export { CommentsLine, SharedMailMessage } from './SharedMailCard';
export type { CardActions } from './SharedMailCard';
export { sharedItemPreview } from './sharedMailRules';
export { SharedWaMessage } from './SharedWaMessage';
export { WaInboxRow } from './WaInboxRow';
export { loadPickMailDialog } from './loaders';
