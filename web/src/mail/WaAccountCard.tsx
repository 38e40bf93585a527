import { useState } from 'react';
import type { WaAccount } from '../core/entities';
import { errorText, pluralText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { waApi } from './waApi';
import { setWaIntegrationsEnabled, setWaSendEnabled } from './waAccounts';
import { waPrivacySyncText } from '../frame/privacy/waPrivacyGuard';
import './whatsapp.css';

export const isBusinessWaAccount = (a: WaAccount) => a.kind === 'business' || Boolean(a.platform?.startsWith('smb'));

/** "ABCD1234" as "ABCD-1234", the way the phone shows its field. */
export function formatPairingCode(code: string): string {
  return code.length > 4 ? `${code.slice(0, 4)}-${code.slice(4)}` : code;
}

const statusName = (status: string | undefined) => translate(`wa.status.${status ?? 'pending'}`);

function statusLine(a: WaAccount): string {
  const parts = [statusName(a.status)];
  if (a.privacyReady === false) parts.push(waPrivacySyncText());
  else if (a.status === 'connected') parts.push(pluralText(a.chats ?? 0, 'wa.chatOne', 'wa.chatMany'), pluralText(a.groups ?? 0, 'wa.groupOne', 'wa.groupMany'));
  if (a.lastError && a.status !== 'connected' && a.status !== 'qr') parts.push(a.lastError);
  return parts.join(' · ');
}

function Linking({ a, business }: { a: WaAccount; business: boolean }) {
  const code = a.pairingCode;
  return (
    <div className="wa-linking">
      {code ? (
        <div>
          <div className="small muted">{translate('wa.pairingCode')}</div>
          <div className="wa-pairing-code" data-pairing-code>
            {formatPairingCode(code)}
          </div>
        </div>
      ) : a.qr ? (
        <img className="wa-qr" src={a.qr} alt={translate('wa.qrAlt')} width={220} height={220} />
      ) : null}
      <ol className="wa-steps small">
        <li>{translate(business ? 'wa.step1b' : 'wa.step1')}</li>
        <li>{translate('wa.step2')}</li>
        <li>{translate(code ? 'wa.step3code' : 'wa.step3')}</li>
      </ol>
    </div>
  );
}

function AccountSwitch({ label, hint, on, busy, onChange }: { label: string; hint: string; on: boolean; busy: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className="wa-check small" title={translate(hint)}>
      <input type="checkbox" checked={on} disabled={busy} onChange={(e) => onChange(e.target.checked)} />
      <span>
        {translate(label)}
        <span className="muted"> · {translate(hint)}</span>
      </span>
    </label>
  );
}

/** One linked account: its state while linking, a new code when linking ended, its switches and removal. */
export function WaAccountCard({ a, onChanged }: { a: WaAccount; onChanged: () => void }) {
  const [busy, setBusy] = useState(false);
  const [phoneMode, setPhoneMode] = useState(false);
  const [phone, setPhone] = useState('');
  const business = isBusinessWaAccount(a);
  const status = a.status ?? 'pending';

  const act = async (run: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await run();
    } catch (error) {
      showToast(errorText(error));
    } finally {
      setBusy(false);
      onChanged();
    }
  };
  const relink = () => act(() => waApi.relink(a.id, phoneMode ? phone : null));
  const disconnect = () =>
    act(async () => {
      if (window.confirm(translate('wa.disconnectConfirm', { label: a.label ?? '' }))) await waApi.remove(a.id);
    });

  return (
    <div className={`wa-account is-${status}`} data-wa-account={a.id}>
      <div className="wa-account-head">
        <span className="wa-account-logo" aria-hidden="true">
          {business ? '🏪' : '👤'}
        </span>
        <div className="grow">
          <div>
            <strong>{a.label}</strong> <span className="wa-tag small">{business ? 'WhatsApp Business' : 'WhatsApp'}</span>
          </div>
          {a.phone ? (
            <div className="small muted">
              +{a.phone}
              {a.pushName ? ` · ${a.pushName}` : ''}
            </div>
          ) : null}
        </div>
        <span className={`wa-dot is-${status}`} title={statusName(status)} />
      </div>
      <div className="small wa-account-status" role="status">
        {statusLine(a)}
      </div>
      {status === 'pending' ? <div className="small muted">{translate('wa.preparing')}</div> : null}
      {status === 'qr' ? <Linking a={a} business={business} /> : null}
      {status === 'expired' || status === 'logged_out' || status === 'error' ? (
        <div className="row wa-relink">
          {phoneMode ? (
            <input className="input" type="tel" inputMode="tel" value={phone} placeholder={translate('wa.phonePh')} aria-label={translate('wa.phone')} onChange={(e) => setPhone(e.target.value)} />
          ) : null}
          <button type="button" className="btn small primary" disabled={busy} onClick={() => void relink()}>
            {translate('wa.newCode')}
          </button>
          <button type="button" className="link-btn small" onClick={() => setPhoneMode(!phoneMode)}>
            {translate(phoneMode ? 'wa.useQr' : 'wa.usePhone')}
          </button>
        </div>
      ) : null}
      {status === 'connected' ? (
        <AccountSwitch label="wa.sendOpt" hint="wa.sendHint" on={Boolean(a.sendEnabled)} busy={busy} onChange={(on) => void act(() => setWaSendEnabled(a, on))} />
      ) : null}
      <AccountSwitch
        label="wa.intOpt"
        hint="wa.intHint"
        on={Boolean(a.integrationsEnabled)}
        busy={busy}
        onChange={(on) => void act(() => setWaIntegrationsEnabled(a, on))}
      />
      <div className="row">
        <button type="button" className="btn small danger" disabled={busy} onClick={() => void disconnect()}>
          {translate('wa.disconnect')}
        </button>
      </div>
    </div>
  );
}
