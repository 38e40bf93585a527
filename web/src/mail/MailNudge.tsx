// The home card that invites someone without a mailbox to connect one, until they dismiss it.
import { useEffect, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { navigate } from '../frame/router';
import { MailProviderIcon } from './ProviderIcons';
import './mailReply.css';
import { readKey, writeKey } from '../frame/kit';

const DISMISSED_KEY = 'tolmur:mail-nudge-off';

function dismissed(): boolean {
  return readKey(DISMISSED_KEY) === '1';
}

interface Connection {
  status?: string;
  available?: boolean;
}

export function MailNudge() {
  useLanguage();
  const mail = useClientStore((s) => s.data?.features?.mail === true);
  const [off, setOff] = useState(dismissed);
  const [wanted, setWanted] = useState(false);
  useEffect(() => {
    if (!mail || off) return;
    let live = true;
    clientStore.mailConnections().then(
      ({ connections }) => {
        const list = connections as Connection[];
        if (live) setWanted(!list.some((c) => c.status === 'active') && list.some((c) => c.available !== false));
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [mail, off]);
  if (!mail || off || !wanted) return null;
  return (
    <div className="card mail-nudge row">
      <span className="icons" aria-hidden="true">
        <MailProviderIcon provider="google" size={22} />
        <MailProviderIcon provider="microsoft" size={22} />
      </span>
      <div className="grow stack">
        <strong>{translate('mail.nudgeTitle')}</strong>
        <span className="small muted">{translate('mail.nudgeBody')}</span>
        <div className="row">
          <button type="button" className="btn small primary" onClick={() => navigate('/correo')}>
            {translate('mail.connect')}
          </button>
        </div>
      </div>
      <button
        type="button"
        className="icon-btn"
        aria-label={translate('common.close')}
        onClick={() => {
          setOff(true);
          writeKey(DISMISSED_KEY, '1');
        }}
      >
        ×
      </button>
    </div>
  );
}
