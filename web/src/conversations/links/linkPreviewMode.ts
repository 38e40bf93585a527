// The preview modes of a conversation and the change of one.
import { clientStore } from '../../core/store/clientStore';
import type { LinkPreviewMode } from '../../core/store/messageRequests';
import { errorText } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';

export const linkPreviewModes: readonly LinkPreviewMode[] = ['large', 'compact', 'none'];

/** Sets the mode, which shows at once; a refusal is told. */
export function chooseLinkPreviewMode(conversationId: string, mode: LinkPreviewMode): void {
  clientStore.setLinkPreviewMode(conversationId, mode).catch((error: unknown) => showToast(errorText(error)));
}
