// The dialog that brings a mailbox message into chats, from the mail screen and from the mail panes.
import { translate } from '../frame/i18n';
import { Modal, openOverlay } from '../frame/overlays';
import { navigate } from '../frame/router';
import type { MailProvider } from './mailboxTypes';
import { ShareMailForm } from './ShareMailForm';
import type { MailboxItem } from './sharedMailRules';

/** Opens the share dialog; once shared it closes and, when `openChat`, the first chat it went to opens. */
export function openMailShare(provider: MailProvider, item: MailboxItem, openChat: boolean): void {
  openOverlay((close) => (
    <Modal title={translate('mail.shareTitle')} onClose={close}>
      <ShareMailForm
        provider={provider}
        item={item}
        onBack={close}
        onDone={(conversationId) => {
          close();
          if (openChat) navigate(`/c/${conversationId}`);
        }}
      />
    </Modal>
  ));
}
