// The meeting-provider accounts of the settings page: connect, confirm on return from the provider's
// consent page, and disconnect.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { absoluteUrl } from '../core/helpers';
import { shellBridge } from '../core/shellBridge';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { clearProviderProof, createProviderProof, takeProviderProof } from './providerProof';
import { sessionGuard } from '../frame/kit';

export interface MeetingConnection {
  provider: string;
  label?: string;
  available: boolean;
  status: string;
  accountEmail?: string | null;
  unavailableReason?: string | null;
}

const icons: Record<string, string> = { google: '🟢', microsoft: '🟣', zoom: '🔵' };
const appNames: Record<string, string> = { google: 'Meet', microsoft: 'Teams', zoom: 'Zoom' };

export const meetingAppName = (provider: string) => appNames[provider] ?? provider;
export const meetingIcon = (provider: string) => icons[provider] ?? '•';

export function connectionStatusText(c: MeetingConnection): { text: string; bad: boolean } {
  if (!c.available) return { text: c.unavailableReason || translate('meet.unavailable'), bad: true };
  if (c.status === 'active') return { text: translate('meet.connectedAs', { email: c.accountEmail ?? '' }), bad: false };
  if (c.status === 'reconnect') return { text: translate('meet.reconnectHint'), bad: true };
  return { text: translate('meet.notConnected'), bad: false };
}

/**
 * The consent page opens in this tab over the web. The desktop shell keeps its window on its own pages,
 * so there the address, resolved against the service, goes to the system's opener.
 */
export async function goToConsent(url: string): Promise<void> {
  const bridge = shellBridge();
  if (!bridge) return location.assign(url);
  const address = new URL(url, absoluteUrl('/'));
  if (address.protocol !== 'https:' && address.protocol !== 'http:') throw new Error('not a web address');
  await bridge.invoke('plugin:opener|open_url', { url: address.href });
}

/** Sends the page to the provider's consent, with a proof that brings the trip back to this tab and user. */
export async function startProviderConnection(provider: string): Promise<void> {
  const sameSession = sessionGuard();
  const userId = clientStore.getState().data?.me.id;
  if (!userId) return;
  const unchanged = () => sameSession();
  try {
    const challenge = await createProviderProof(sessionStorage, userId, provider, unchanged);
    if (!unchanged()) return clearProviderProof(sessionStorage);
    const { url } = await clientStore.connectMeetingProvider(provider, challenge, 'web');
    if (unchanged()) await goToConsent(url);
  } catch (err) {
    if (!unchanged()) return;
    clearProviderProof(sessionStorage);
    showToast(errorText(err));
  }
}

/** The return from a provider: its query is dropped from the address, then the receipt is confirmed. */
async function finishReturn(reload: () => void): Promise<void> {
  const query = new URLSearchParams(location.search);
  const provider = query.get('provider');
  if (!provider) return;
  history.replaceState(history.state, '', location.pathname + location.hash);
  const receipt = query.get('receipt');
  if (!receipt) {
    clearProviderProof(sessionStorage);
    const error = query.get('error') ?? '';
    showToast(error === 'cancelled' ? translate('meet.cancelledToast') : translate('meet.failedToast', { code: error }));
    return;
  }
  const userId = clientStore.getState().data?.me.id;
  if (!userId) return clearProviderProof(sessionStorage);
  await confirmWithProof(userId, provider, async (verifier) => {
    const answer = await clientStore.confirmMeetingProvider(receipt, verifier);
    showToast(translate('meet.connectedToast', { name: meetingAppName(answer.provider) }));
    reload();
  });
}

/** Confirms a consent trip with the proof this tab kept for it; a missing proof or a refusal is toasted. */
export async function confirmWithProof(userId: string, provider: string, confirm: (verifier: string) => Promise<void>): Promise<void> {
  let verifier: string;
  try {
    verifier = takeProviderProof(sessionStorage, userId, provider);
  } catch (err) {
    showToast(errorText(err));
    return;
  }
  try {
    await confirm(verifier);
  } catch (err) {
    showToast(errorText(err));
  }
}

export interface ConnectionRowProps {
  connection: Pick<MeetingConnection, 'provider' | 'available' | 'status'>;
  icon: ReactNode;
  name: string;
  status: { text: string; bad: boolean };
  connectText: string;
  disconnectText: string;
  onConnect: () => void;
  onDisconnect: () => void;
  className?: string;
  connectClass?: string;
}

/** One provider account: its name and status line, connect while it is not active, disconnect once it was connected. */
export function ProviderConnectionRow({ connection: c, icon, name, status, connectText, disconnectText, onConnect, onDisconnect, className = 'row', connectClass = 'btn small' }: ConnectionRowProps) {
  return (
    <div className={className} data-provider={c.provider}>
      {icon}
      <div className="grow">
        <b>{name}</b>
        <div className={status.bad ? 'small error' : 'small muted'}>{status.text}</div>
      </div>
      {c.available && c.status !== 'active' ? (
        <button type="button" className={connectClass} onClick={onConnect}>
          {connectText}
        </button>
      ) : null}
      {c.status !== 'none' ? (
        <button type="button" className="btn small" onClick={onDisconnect}>
          {disconnectText}
        </button>
      ) : null}
    </div>
  );
}

export function MeetingConnections() {
  useLanguage();
  const [list, setList] = useState<MeetingConnection[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const returned = useRef(false);

  const load = useCallback(() => {
    clientStore.meetingConnections().then(
      (answer) => {
        setError(null);
        setList(answer.connections as MeetingConnection[]);
      },
      (err: unknown) => setError(errorText(err)),
    );
  }, []);
  useEffect(() => {
    load();
    if (returned.current) return;
    returned.current = true;
    void finishReturn(load);
  }, [load]);

  const disconnect = (provider: string) =>
    clientStore.disconnectMeetingProvider(provider).then(load, (err: unknown) => showToast(errorText(err)));

  return (
    <div id="reuniones" className="card meeting-connections">
      <p className="hint">{translate('meet.settingsHint')}</p>
      {error ? <p className="error">{error}</p> : null}
      {list === null ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : (
        list.map((c) => (
          <ProviderConnectionRow
            key={c.provider}
            connection={c}
            icon={<span aria-hidden="true">{meetingIcon(c.provider)}</span>}
            name={c.label ?? meetingAppName(c.provider)}
            status={connectionStatusText(c)}
            connectText={translate(c.status === 'reconnect' ? 'meet.reconnect' : 'meet.connect')}
            disconnectText={translate('meet.disconnect')}
            onConnect={() => void startProviderConnection(c.provider)}
            onDisconnect={() => void disconnect(c.provider)}
          />
        ))
      )}
    </div>
  );
}
