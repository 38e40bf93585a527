import type { Conversation } from '../core/entities';
import { translate } from '../frame/i18n';
import { conversationUrl, copyText } from '../frame/kit';
import { showToast, type MenuItem } from '../frame/overlays';
import { navigate } from '../frame/router';

/** The context menu of a conversation, wherever it is listed. */
export function conversationMenuItems(c: Conversation): MenuItem[] {
  const url = conversationUrl(c.id);
  return [
    { label: translate('menu.open'), icon: '↗', onSelect: () => navigate(`/c/${c.id}`) },
    { label: translate('menu.openTab'), icon: '⧉', onSelect: () => void window.open(url, '_blank', 'noopener,noreferrer') },
    { divider: true },
    {
      label: translate('menu.copyLink'),
      icon: '🔗',
      onSelect: () => {
        void copyText(url).then((copied) => {
          if (copied) showToast(translate('toast.linkCopied'));
        });
      },
    },
  ];
}
