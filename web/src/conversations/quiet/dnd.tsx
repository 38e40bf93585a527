// Do-not-disturb as the rail, the tab bar and the sidebar show it.
import { useEffect } from 'react';
import type { Me } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate } from '../../frame/i18n';
import { meAsPerson, PersonAvatar } from '../../frame/kit';
import { openOverlayFrom, showToast, type MenuItem } from '../../frame/overlays';
import { deviceTimeZone, isInSleepWindow, sleepSummaryText } from './sleepHours';
import { isUntilActive, isUntilForever, tomorrowAtEight, untilForever, untilText, useMinuteTick, useRerenderAt } from './untilTimes';

export function isDndActive(dndUntil: string | null | undefined, now = Date.now()): boolean {
  return isUntilActive(dndUntil, now);
}

/** The status line of do-not-disturb, or null when it is off. */
export function dndStatusText(dndUntil: string | null | undefined, now = new Date()): string | null {
  if (!isDndActive(dndUntil, now.getTime())) return null;
  if (isUntilForever(dndUntil, now.getTime())) return translate('dnd.on');
  const end = new Date(dndUntil ?? '');
  const today = end.toDateString() === now.toDateString();
  return translate(today ? 'dnd.until' : 'dnd.untilDay', { time: untilText(dndUntil, currentLocale(), now) ?? '' });
}

/** Sets or ends do-not-disturb and says so; an account without it on the service keeps it on this device. */
export function setDndWithToast(until: string | null): Promise<void> {
  return clientStore.setDnd(until).then(
    (result) => {
      showToast(translate(result.local ? 'dnd.localOnly' : until ? 'dnd.toastOn' : 'dnd.toastOff'));
    },
    (err: unknown) => {
      showToast(errorText(err));
    },
  );
}

/** The do-not-disturb entry of the profile menu; the settings page opens its items as a menu of their own. */
export function dndMenuItem(dndUntil: string | null | undefined, now = new Date()): MenuItem {
  const active = isDndActive(dndUntil, now.getTime());
  const ahead = (ms: number) => () => void setDndWithToast(new Date(Date.now() + ms).toISOString());
  const tomorrow = tomorrowAtEight(now);
  const items: MenuItem[] = [
    ...(active ? [{ label: translate('dnd.off'), icon: '🔔', onSelect: () => void setDndWithToast(null) }, { divider: true }] : []),
    { label: translate('dnd.1h'), onSelect: ahead(3_600_000) },
    { label: translate('dnd.8h'), onSelect: ahead(28_800_000) },
    {
      label: translate('dnd.tomorrow'),
      hint: new Intl.DateTimeFormat(currentLocale(), { hour: 'numeric', minute: '2-digit' }).format(tomorrow),
      onSelect: () => void setDndWithToast(tomorrowAtEight().toISOString()),
    },
    { label: translate('dnd.forever'), onSelect: () => void setDndWithToast(untilForever) },
    { divider: true },
    {
      label: translate('sleep.title'),
      icon: '🛌',
      hint: sleepSummaryText(clientStore.getState().data?.me.sleep) ?? undefined,
      onSelect: () => void openOverlayFrom(() => import('./SleepHoursDialog'), (dialogs, close) => <dialogs.SleepHoursDialog onClose={close} />),
    },
  ];
  return {
    label: translate('dnd.title'),
    icon: '🌙',
    hint: active ? (untilText(dndUntil, currentLocale(), now) ?? translate('dnd.activeHint')) : undefined,
    items,
  };
}

/** Re-renders when do-not-disturb ends, and every minute for the sleep window. */
function useQuietNow(me: Me | undefined): { dnd: boolean; sleeping: boolean } {
  const until = me?.dndUntil ?? null;
  useRerenderAt(until);
  useMinuteTick();
  return { dnd: isDndActive(until), sleeping: isInSleepWindow(me?.sleep) };
}

/** My avatar, with the moon while do-not-disturb or the sleep hours keep me quiet. */
export function DndBadge({ size }: { size: number }) {
  const data = useClientStore((s) => s.data);
  const quiet = useQuietNow(data?.me);
  if (!data) return null;
  const moon = (quiet.dnd || quiet.sleeping) && !data.me.availability?.mode;
  return (
    <span className="dnd-badge">
      <span className={`me-avatar${quiet.dnd || quiet.sleeping ? ' is-dnd' : ''}`}>
        <PersonAvatar person={meAsPerson(data)} size={size} />
      </span>
      {moon ? (
        <span className="dnd-moon" title={dndStatusText(data.me.dndUntil) ?? translate('dnd.title')} aria-label={translate('dnd.title')}>
          🌙
        </span>
      ) : null}
    </span>
  );
}

/** The strip under the quick bar while do-not-disturb is on. */
export function DndStrip() {
  const me = useClientStore((s) => s.data?.me);
  const quiet = useQuietNow(me);
  if (!quiet.dnd) return null;
  return (
    <div className="dnd-strip" role="status">
      <span aria-hidden="true">🌙</span>
      <span className="grow">{dndStatusText(me?.dndUntil)}</span>
      <button
        type="button"
        className="link-btn"
        onClick={() => void setDndWithToast(null)}
      >
        {translate('dnd.off')}
      </button>
    </div>
  );
}

/** While the sleep hours follow the device, a device in another time zone moves them there. */
export function useSleepTimezoneSync(): void {
  const sleep = useClientStore((s) => s.data?.me.sleep);
  const tzAuto = sleep?.tzAuto === true;
  const tz = sleep?.tz;
  useEffect(() => {
    if (!tzAuto) return;
    const device = deviceTimeZone();
    if (device && device !== tz) clientStore.setSleep({ tz: device, tzAuto: true }).catch(() => undefined);
  }, [tzAuto, tz]);
}
