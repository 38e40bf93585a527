// The conversation menu's links entries: the links dialog and the choice of how link previews show.
import type { Conversation } from '../core/entities';
import { translate } from '../frame/i18n';
import { openOverlayFrom, type MenuItem } from '../frame/overlays';
import { chooseLinkPreviewMode, linkPreviewModes } from './linkPreviewMode';
import { navigate } from '../frame/router';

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

/** Opens the conversation's links dialog, loaded when first asked for; its jumps go through the address. */
export function linksDialogMenuItem(c: Conversation): MenuItem {
  return {
    label: translate('bar.linksTitle'),
    icon: '🔗',
    onSelect: () =>
      void openOverlayFrom(
        () => import('./LinksDialog'),
        (dialog, close) => <dialog.LinksDialog conv={c} onJump={(seq) => navigate(`/c/${c.id}?m=${seq}`)} onClose={close} />,
      ),
  };
}
