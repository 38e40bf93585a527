// What the core offers to the other web subsystems.
export { clientStore, useClientStore, ClientStore } from './store/client-store';
export type { ClientState, ConversationState, OutboxItem, WaPrivacyState } from './store/state';
export { ApiError } from './api-error';
export { platform, isDesktop } from './platform';
export { absoluteUrl, randomId, upsertBySeq, viewOnceStateFor } from './helpers';
export { noticeHandler, type StoreNotice } from './notices';
export { isQuietTime } from './quiet-time';
export { parseWaPath, waScopeMatches } from './wa-scope';
export type { KvStore } from './kv';
