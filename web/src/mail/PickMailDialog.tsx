// Bringing a mail into chats: pick it from the live mailbox, then choose the chats and share it.
import { useState } from 'react';
import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';
import { MailBrowser } from './MailBrowser';
import type { MailboxMessage, MailProvider } from './mailboxTypes';
import { useMailConnections } from './mailConnections';
import { ShareMailForm } from './ShareMailForm';

/** From a chat the chat is picked already; once shared elsewhere, that chat opens. */
export function PickMailDialog({ conversationId, onClose }: { conversationId?: string; onClose: () => void }) {
  const { list, error } = useMailConnections();
  const [chosen, setChosen] = useState<{ provider: MailProvider; item: MailboxMessage } | null>(null);
  const done = (target: string) => {
    onClose();
    if (target !== conversationId) navigate(`/c/${target}`);
  };
  return (
    <Modal title={translate(chosen ? 'mail.shareTitle' : 'mail.pickTitle')} onClose={onClose}>
      {chosen ? (
        <ShareMailForm provider={chosen.provider} item={chosen.item} conversationId={conversationId} onDone={done} onBack={() => setChosen(null)} />
      ) : error ? (
        <p className="error">{error}</p>
      ) : !list ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : (
        <MailBrowser connections={list} compact pickLabel={translate(conversationId ? 'mail.pickHere' : 'mail.bring')} onPick={(provider, item) => setChosen({ provider, item })} />
      )}
    </Modal>
  );
}
