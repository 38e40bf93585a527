import { useCallback, useEffect, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, translate, useLanguage } from '../../frame/i18n';

interface SignedInSession {
  id: string;
  deviceName: string;
  platform: string;
  lastSeenAt: string;
}

const platformNames: Record<string, string> = { web: 'Web', macos: 'macOS', windows: 'Windows', android: 'Android', ios: 'iOS' };

export function platformName(platform: string): string {
  return platformNames[platform] ?? platform;
}

/** The devices with an open session; a failed load leaves the list empty. */
export function SessionsList() {
  useLanguage();
  const [sessions, setSessions] = useState<SignedInSession[]>([]);
  const [current, setCurrent] = useState<string | null>(null);

  const load = useCallback(() => {
    (clientStore.sessions() as Promise<{ sessions: SignedInSession[]; current: string }>).then(
      (answer) => {
        setSessions(answer.sessions ?? []);
        setCurrent(answer.current ?? null);
      },
      () => undefined,
    );
  }, []);
  useEffect(load, [load]);

  return (
    <div className="sessions">
      {sessions.map((session) => (
        <div key={session.id} className="card row" data-session={session.id}>
          <div className="grow">
            <b>{session.deviceName}</b> <span className="tag">{platformName(session.platform)}</span>
            <div className="muted small">{translate('settings.lastSeen', { date: new Date(session.lastSeenAt).toLocaleString(currentLocale()) })}</div>
          </div>
          {session.id === current ? (
            <span className="tag">{translate('settings.thisDevice')}</span>
          ) : (
            <button type="button" className="btn small" onClick={() => clientStore.revokeSession(session.id).then(load, () => undefined)}>
              {translate('settings.closeSession')}
            </button>
          )}
        </div>
      ))}
    </div>
  );
}
