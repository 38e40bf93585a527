// The conversation menu's choice of how link previews show.
import type { Conversation } from '../../core/entities';
import { translate } from '../../frame/i18n';
import type { MenuItem } from '../../frame/overlays';
import { chooseLinkPreviewMode, linkPreviewModes } from './linkPreviewMode';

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
