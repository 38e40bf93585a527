// Mailbox connections: the list, the trip to the provider's consent page bound to this tab and user,
// the return from it, and the account cards.
import { useCallback, useEffect, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { confirmWithProof, goToConsent, ProviderConnectionRow, clearProviderProof, createProviderProof } from '../calls';
import type { MailConnection } from './mailboxTypes';
import { providerName } from './mailFormat';
import { MailProviderIcon } from './ProviderIcons';
import { sessionGuard } from '../frame/kit';

export function useMailConnections(): { list: MailConnection[] | null; error: string; reload: () => void } {
  const [list, setList] = useState<MailConnection[] | null>(null);
  const [error, setError] = useState('');
  const reload = useCallback(() => {
    const sameSession = sessionGuard();
    clientStore.mailConnections().then(
      (answer) => {
        if (!sameSession()) return;
        setError('');
        setList(answer.connections as MailConnection[]);
      },
      (err: unknown) => {
        if (sameSession()) setError(errorText(err));
      },
    );
  }, []);
  useEffect(reload, [reload]);
  return { list, error, reload };
}

/** Sends the whole page to the provider's consent, with a proof that brings the trip back to this tab. */
export async function connectMailbox(provider: string): Promise<void> {
  const sameSession = sessionGuard();
  const userId = clientStore.getState().data?.me.id;
  if (!userId) return;
  const unchanged = () => sameSession();
  try {
    const challenge = await createProviderProof(sessionStorage, userId, provider, unchanged);
    const { url } = await clientStore.connectMailProvider(provider, challenge, 'web');
    if (unchanged()) await goToConsent(url);
  } catch (err) {
    clearProviderProof(sessionStorage);
    showToast(errorText(err));
  }
}

/** The end of a consent trip, read once from the address, which loses its query at once. */
async function finishMailReturn(onConnected: () => void): Promise<void> {
  const query = new URLSearchParams(location.search);
  if (!query.has('mail')) return;
  const provider = query.get('provider');
  const receipt = query.get('receipt');
  const error = query.get('error');
  history.replaceState(history.state, '', location.pathname + location.hash);
  const userId = clientStore.getState().data?.me.id;
  if (!receipt || !provider || !userId) {
    clearProviderProof(sessionStorage);
    if (error) showToast(error === 'cancelled' ? translate('mail.cancelledToast') : translate('mail.failedToast', { code: error }));
    return;
  }
  await confirmWithProof(userId, provider, async (verifier) => {
    await clientStore.confirmMailProvider(receipt, verifier);
    showToast(translate('mail.connectedToast', { name: providerName(provider) }));
    onConnected();
  });
}

export function useMailConnectReturn(onConnected: () => void): void {
  const done = useRef(false);
  const connected = useRef(onConnected);
  connected.current = onConnected;
  useEffect(() => {
    if (done.current) return;
    done.current = true;
    void finishMailReturn(() => connected.current());
  }, []);
}

function statusLine(c: MailConnection): { text: string; bad: boolean } {
  if (!c.available) return { text: c.unavailableReason ?? '', bad: true };
  if (c.status === 'active') return { text: translate('mail.connectedAs', { email: c.accountEmail ?? '' }), bad: false };
  if (c.status === 'reconnect') return { text: translate('mail.reconnectHint'), bad: true };
  return { text: translate('mail.connectHint'), bad: false };
}

export function MailAccounts({ list, reload }: { list: MailConnection[]; reload: () => void }) {
  useLanguage();
  const disconnect = (provider: string) =>
    clientStore.disconnectMailProvider(provider).then(reload, (err: unknown) => showToast(errorText(err)));
  return (
    <div className="mail-accounts">
      {list.map((c) => (
        <ProviderConnectionRow
          key={c.provider}
          connection={c}
          icon={<MailProviderIcon provider={c.provider} size={26} />}
          name={c.label ?? providerName(c.provider)}
          status={statusLine(c)}
          connectText={translate(c.status === 'reconnect' ? 'mail.reconnect' : 'mail.connect')}
          disconnectText={translate('mail.disconnect')}
          onConnect={() => void connectMailbox(c.provider)}
          onDisconnect={() => void disconnect(c.provider)}
          className="card row mail-account"
          connectClass="btn primary small"
        />
      ))}
      <p className="hint small">{translate('mail.privacyHint')}</p>
    </div>
  );
}
