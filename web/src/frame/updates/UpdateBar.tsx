// Tells a long-lived page that a newer client exists: a reload on the web, a download in the shell.
import { useEffect, useState } from 'react';
import { isDesktop } from '../../core/platform';
import { shellBridge } from '../../core/shellBridge';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, translate } from '../i18n';
import { withBase } from '../router';
import '../notices/notices.css';
import { scheduleChecks } from './schedule';
import { updatePlatform, versionNumber } from './versions';

export const buildId: string = __BUILD_ID__;

export async function webUpdateAvailable(): Promise<boolean> {
  const res = await fetch(withBase(`/version.json?t=${Date.now()}`), { cache: 'no-store' });
  if (!res.ok) return false;
  const body = (await res.json()) as { build?: unknown };
  return typeof body.build === 'string' && body.build !== '' && body.build !== buildId;
}

export interface DesktopUpdate {
  version: string;
  url: string;
}

interface AppVersionAnswer {
  latestBuild?: number;
  latestVersion?: string;
  url?: string;
}

export async function desktopUpdate(): Promise<DesktopUpdate | null> {
  const bridge = shellBridge();
  if (!bridge) return null;
  const mine = versionNumber(await bridge.invoke<string>('plugin:app|version'));
  const query = new URLSearchParams({ platform: updatePlatform(navigator.userAgent), lang: currentLocale() });
  const answer = await clientStore.request<AppVersionAnswer>(`/app-version?${query}`);
  if (mine > 0 && typeof answer?.latestBuild === 'number' && answer.latestBuild > mine) {
    return { version: answer.latestVersion ?? '', url: answer.url ?? '' };
  }
  return null;
}

export function WebUpdateBar() {
  const [available, setAvailable] = useState(false);
  useEffect(
    () =>
      scheduleChecks(async () => {
        if (await webUpdateAvailable()) setAvailable(true);
      }),
    [],
  );
  if (!available) return null;
  return (
    <div className="update-bar" role="status">
      <span aria-hidden="true">✨</span>
      <span>{translate('update.web')}</span>
      <button type="button" className="btn small accent" onClick={() => location.reload()}>
        {translate('update.reload')}
      </button>
    </div>
  );
}

export function DesktopUpdateBar() {
  const [update, setUpdate] = useState<DesktopUpdate | null>(null);
  useEffect(
    () =>
      scheduleChecks(async () => {
        const found = await desktopUpdate();
        if (found) setUpdate(found);
      }),
    [],
  );
  if (!update) return null;
  return (
    <div className="update-bar" role="status">
      <span aria-hidden="true">✨</span>
      <span>{translate('update.desktop', { v: update.version })}</span>
      <a className="btn small accent" href={update.url} target="_blank" rel="noopener noreferrer">
        {translate('update.download')}
      </a>
    </div>
  );
}

export function UpdateBar() {
  return isDesktop ? <DesktopUpdateBar /> : <WebUpdateBar />;
}
