import { useEffect, useRef, useState } from 'react';
import type { WaChat } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { isWaGroupJid } from '../frame/kit/whatsapp';
import { navigate } from '../frame/router';
import { waApi } from './waApi';
import { WaChatBody } from './WaChatBody';
import { WaInboxAvatar, useWaInboxChat } from './WaInboxRow';
import { waInboxMenuItems, waPlaceMenuItems } from './waMenus';
import { openWaMenuBelow, waPrivacySyncText, waUnavailableText, waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './waChat.css';

/**
 * The chat record: the inbox entry when the chat is placed in the main lists, else the chat as its
 * account's chat list has it (none when it is not there).
 */
function useScreenChat(accountId: string, jid: string, visible: boolean): { chat: WaChat | null; replace: (chat: WaChat) => void } {
  const inbox = useWaInboxChat(accountId, jid);
  const revision = useClientStore((s) => s.waRevision);
  const [fetched, setFetched] = useState<WaChat | null>(null);
  const seq = useRef(0);
  const inInbox = Boolean(inbox);

  useWaPrivacyReset(() => {
    seq.current += 1;
    setFetched(null);
  }, { accountId, jid });

  useEffect(() => {
    if (inInbox || !visible) return;
    const mine = ++seq.current;
    const ok = waVisibilityGuard(accountId, jid);
    waApi.chats({ accountId, limit: '1000' }).then(
      (answer) => {
        if (mine === seq.current && ok()) setFetched(answer.chats?.find((c) => c.jid === jid) ?? null);
      },
      () => undefined,
    );
    return () => {
      seq.current += 1;
    };
  }, [accountId, jid, inInbox, visible, revision]);

  return { chat: inbox ?? (visible ? fetched : null), replace: setFetched };
}

function goBack(): void {
  if (window.history.length > 1) window.history.back();
  else navigate('/whatsapp');
}

/** One WhatsApp chat of a linked account; a status line stands in for it while it may not be seen. */
export function WaChatScreen({ accountId, jid }: { accountId: string; jid: string }) {
  const visible = useWaPrivacyReset(() => undefined, { accountId, jid });
  const { chat, replace } = useScreenChat(accountId, jid, visible);
  const name = chat?.name || jid.split('@')[0];
  const isGroup = chat?.isGroup ?? isWaGroupJid(jid);
  const off = Boolean(chat?.accountStatus) && chat?.accountStatus !== 'connected';

  if (!visible) {
    return (
      <div className="page wa-chat-page">
        <p className="muted wa-status" role="status">
          {clientStore.isWaChatVisible(accountId) ? waUnavailableText() : waPrivacySyncText()}
        </p>
      </div>
    );
  }

  return (
    <div className="page wa-chat-page">
      <WaChatBody
        key={`${accountId} ${jid}`}
        accountId={accountId}
        jid={jid}
        name={name}
        isGroup={isGroup}
        head={(sideButton) => (
          <div className="row wa-chat-head">
            <button type="button" className="icon-btn" aria-label={translate('common.back')} title={translate('common.back')} onClick={goBack}>
              ‹
            </button>
            <WaInboxAvatar w={chat ?? { accountId, jid, name }} size={30} />
            <div className="grow">
              <h1 className="wa-head-name">{name}</h1>
              <div className="small muted wa-head-line">
                {off ? translate('wa.disconnected') : `WhatsApp${chat?.accountLabel ? ` · ${chat.accountLabel}` : ''}`}
              </div>
            </div>
            {sideButton}
            {chat ? (
              <button
                type="button"
                className="icon-btn"
                aria-label={translate('menu.open')}
                title={translate('menu.open')}
                onClick={(e) => openWaMenuBelow(chat, e.currentTarget, chat.inboxPlace ? waInboxMenuItems(chat) : waPlaceMenuItems(chat, replace))}
              >
                ⋯
              </button>
            ) : null}
          </div>
        )}
      />
    </div>
  );
}
