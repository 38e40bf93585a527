import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';

/** The dialog that brings a mail into a chat; its mailbox comes with the mail screens. */
export function PickMailDialog({ onClose }: { onClose: () => void; conversationId?: string }) {
  return <Modal title={translate('mail.bringOne')} onClose={onClose} />;
}
