// What mail and WhatsApp put on the other features' screens: bringing a mail or a WhatsApp chat into
// a conversation from its "+" menu.
import { composerPlusEntries, composerPlusPlace } from '../frame/extensions';
import { translate } from '../frame/i18n';
import { openOverlayFrom } from '../frame/overlays';
import { navigate } from '../frame/router';
import { loadPickMailDialog } from './loaders';

export function installMailContributions(): void {
  composerPlusEntries.add({
    id: 'mail.fromChat',
    order: composerPlusPlace.mail,
    when: ({ data }) => data.features?.mail === true,
    item: ({ conversation }) => ({
      label: translate('mail.fromChat'),
      icon: '✉',
      onSelect: () => void openOverlayFrom(() => loadPickMailDialog(), (dialog, close) => <dialog.PickMailDialog conversationId={conversation.id} onClose={close} />),
    }),
  });
  composerPlusEntries.add({
    id: 'mail.waFromChat',
    order: composerPlusPlace.whatsapp,
    when: ({ data }) => data.features?.mail === true,
    item: () => ({ label: translate('wa.fromChat'), icon: '📱', onSelect: () => navigate('/whatsapp') }),
  });
}
