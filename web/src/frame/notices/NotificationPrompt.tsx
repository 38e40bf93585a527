// The sidebar's note that asks for the browser's notification permission.
import { useState } from 'react';
import { translate } from '../i18n';
import { readKey, writeKey } from '../kit/storage';

const ASK_LATER_KEY = 'tolmur:notifyAskLater';
const ASK_AGAIN_AFTER_MS = 604_800_000;

function askLaterTime(): number {
  const stored = Number(readKey(ASK_LATER_KEY) ?? '');
  return Number.isFinite(stored) ? stored : 0;
}

function permission(): NotificationPermission | null {
  return typeof Notification === 'undefined' ? null : Notification.permission;
}

export function NotificationPrompt() {
  const [current, setCurrent] = useState(permission);
  const [laterUntil, setLaterUntil] = useState(askLaterTime);
  if (current !== 'default' || laterUntil > Date.now()) return null;
  const ask = async () => {
    try {
      setCurrent(await Notification.requestPermission());
    } catch {
      setCurrent(permission());
    }
  };
  const later = () => {
    const until = Date.now() + ASK_AGAIN_AFTER_MS;
    writeKey(ASK_LATER_KEY, String(until));
    setLaterUntil(until);
  };
  return (
    <div className="notify-ask" role="note">
      <div>{'🔔 ' + translate('notif.ask')}</div>
      <div className="notify-ask-buttons">
        <button type="button" className="btn small accent" onClick={() => void ask()}>
          {translate('notif.askBtn')}
        </button>
        <button type="button" className="btn small" onClick={later}>
          {translate('notif.later')}
        </button>
      </div>
    </div>
  );
}
