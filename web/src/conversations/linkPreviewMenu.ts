// The conversation menu's choice of how link previews show.
import type { Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import type { LinkPreviewMode } from '../core/store/messageRequests';
import { errorText, translate } from '../frame/i18n';
import { showToast, type MenuItem } from '../frame/overlays';

export const linkPreviewModes: readonly LinkPreviewMode[] = ['large', 'compact', 'none'];

/** Sets the mode, which shows at once; a refusal is told. */
export function chooseLinkPreviewMode(conversationId: string, mode: LinkPreviewMode): void {
  clientStore.setLinkPreviewMode(conversationId, mode).catch((error: unknown) => showToast(errorText(error)));
}

export function linkPreviewMenuItem(c: Conversation): MenuItem {
  const current = c.linkPreviews ?? 'large';
  return {
    label: translate('link.previewMode'),
    icon: '🔗',
    items: linkPreviewModes.map((mode) => ({
      label: `${mode === current ? '✓ ' : ''}${translate(`link.mode.${mode}`)}`,
      onSelect: () => chooseLinkPreviewMode(c.id, mode),
    })),
  };
}
