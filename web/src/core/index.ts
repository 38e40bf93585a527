// What the core offers to the other web subsystems.
export { clientStore, useClientStore, ClientStore } from './store/clientStore';
export type { ClientState, ConversationState, OutboxItem, WaPrivacyState } from './store/state';
export { ApiError } from './apiError';
export { platform, isDesktop } from './platform';
export { absoluteUrl, randomId, upsertBySeq, viewOnceStateFor } from './helpers';
export { noticeHandler, type StoreNotice } from './notices';
export { isQuietTime } from './quietTime';
export { parseWaPath, waScopeMatches } from './waScope';
export type { KvStore } from './kv';
