import { useState } from 'react';
import type { WaAccount } from '../core/entities';
import { errorText, translate } from '../frame/i18n';
import { Modal, showToast } from '../frame/overlays';
import { waApi } from './waApi';
import './whatsapp.css';

type Kind = 'personal' | 'business';

const defaultLabel = (kind: Kind) => (kind === 'business' ? 'Business' : translate('wa.personal'));
const digitCount = (text: string) => text.replace(/\D/g, '').length;

/** Links a new number: its kind, a name, and a QR code or, on the same phone, a pairing code. */
export function WaConnectDialog({ existing, onClose, onDone }: { existing: readonly WaAccount[]; onClose: () => void; onDone: () => void }) {
  const [kind, setKind] = useState<Kind>(() => (existing.some((a) => a.kind === 'personal') ? 'business' : 'personal'));
  const [label, setLabel] = useState('');
  const [phoneMode, setPhoneMode] = useState(() => navigator.userAgent.includes('Mobile'));
  const [phone, setPhone] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  const start = async () => {
    setBusy(true);
    setError('');
    try {
      await waApi.create(label.trim() || defaultLabel(kind), kind, phoneMode && phone.trim() ? phone : null);
      showToast(translate('wa.linking'));
      onDone();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };
  const kinds: { kind: Kind; icon: string; name: string; text: string }[] = [
    { kind: 'personal', icon: '👤', name: 'WhatsApp', text: translate('wa.kind.personal') },
    { kind: 'business', icon: '🏪', name: 'WhatsApp Business', text: translate('wa.kind.business') },
  ];
  return (
    <Modal title={translate('wa.connectTitle')} onClose={onClose}>
      <div className="wa-connect list">
        <p className="small">{translate('wa.connectBody')}</p>
        <div className="row wa-kinds" role="radiogroup">
          {kinds.map((k) => (
            <button key={k.kind} type="button" role="radio" aria-checked={kind === k.kind} className={`card wa-kind${kind === k.kind ? ' is-on' : ''}`} onClick={() => setKind(k.kind)}>
              <span aria-hidden="true">{k.icon}</span> <strong>{k.name}</strong>
              <div className="small muted">{k.text}</div>
            </button>
          ))}
        </div>
        <label className="list small">
          {translate('wa.label')}
          <input className="input" maxLength={60} value={label} placeholder={defaultLabel(kind)} onChange={(e) => setLabel(e.target.value)} />
        </label>
        <div className="row" role="group">
          <button type="button" className={`btn small${phoneMode ? '' : ' primary'}`} aria-pressed={!phoneMode} onClick={() => setPhoneMode(false)}>
            {translate('wa.withQr')}
          </button>
          <button type="button" className={`btn small${phoneMode ? ' primary' : ''}`} aria-pressed={phoneMode} onClick={() => setPhoneMode(true)}>
            {translate('wa.withPhone')}
          </button>
        </div>
        {phoneMode ? (
          <label className="list small">
            {translate('wa.phone')}
            <input className="input" type="tel" inputMode="tel" autoComplete="tel" value={phone} placeholder={translate('wa.phonePh')} onChange={(e) => setPhone(e.target.value)} />
            <span className="muted">{translate('wa.phoneHint')}</span>
          </label>
        ) : null}
        <p className="small muted">🔒 {translate('wa.privacy')}</p>
        {error ? (
          <p className="small error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="row">
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="button" className="btn primary" disabled={busy || (phoneMode && digitCount(phone) < 8)} onClick={() => void start()}>
            {translate('wa.start')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
