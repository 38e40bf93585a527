// Quiet time, message sounds, the ringtone and the browser's notification permission.
import { useEffect, useState, type MouseEvent } from 'react';
import { dndMenuItem, dndStatusText } from '../../conversations/quiet/dnd';
import { askNotificationPermission } from '../../conversations/quiet/notificationPermission';
import { SleepHoursDialog } from '../../conversations/quiet/SleepHoursDialog';
import { sleepSummaryText } from '../../conversations/quiet/sleepHours';
import { messageSounds, ringtones } from '../../core/contract/constants';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { isSoundOn, playMessageSound, previewRingtone, setSoundOn, subscribeSoundOn } from '../../frame/notices';
import { openContextMenu, openOverlay, showToast, type MenuItem } from '../../frame/overlays';
import { SettingsRow, SwitchRow } from './SettingsRows';

const rowBox = (event: MouseEvent<HTMLElement>) => event.currentTarget.getBoundingClientRect();

function useSoundOn(): boolean {
  const [on, setOn] = useState(isSoundOn);
  useEffect(() => subscribeSoundOn(setOn), []);
  return on;
}

function saveSounds(sounds: { messageSound?: string; ringtone?: string }): void {
  clientStore.setSounds(sounds).catch((err: unknown) => showToast(errorText(err)));
}

export const soundName = (sound: string) => translate(sound === 'none' ? 'sound.none' : `sound.n.${sound}`);

/** The account's default message sound (previewed even with sounds off) and its ringtone (previewed once). */
export function SoundSettings() {
  const me = useClientStore((s) => s.data?.me);
  const chosen = me?.messageSound || 'pop';
  const ring = me?.ringtone || 'clasico';
  const openSounds = (event: MouseEvent<HTMLButtonElement>) => {
    const box = rowBox(event);
    const item = (sound: string): MenuItem => ({
      label: `${sound === chosen ? '✓ ' : ''}${soundName(sound)}`,
      onSelect: () => {
        if (sound !== 'none') playMessageSound(sound, false, true);
        saveSounds({ messageSound: sound });
      },
    });
    openContextMenu(box.left, box.bottom + 4, [...messageSounds.map(item), { divider: true }, item('none')]);
  };
  const openRingtones = (event: MouseEvent<HTMLButtonElement>) => {
    const box = rowBox(event);
    openContextMenu(
      box.left,
      box.bottom + 4,
      ringtones.map((tone) => ({
        label: `${tone === ring ? '✓ ' : ''}${translate(`ring.n.${tone}`)}`,
        onSelect: () => {
          previewRingtone(tone);
          saveSounds({ ringtone: tone });
        },
      })),
    );
  };
  return (
    <>
      <SettingsRow icon="🎵" title={translate('sound.defaultTitle')} line={`${soundName(chosen)} · ${translate('sound.defaultHint')}`} onClick={openSounds} />
      <SettingsRow icon="📞" title={translate('ring.title')} line={translate(`ring.n.${ring}`)} onClick={openRingtones} />
    </>
  );
}

export function NotificationSettings() {
  const me = useClientStore((s) => s.data?.me);
  const soundOn = useSoundOn();
  const openDnd = (event: MouseEvent<HTMLButtonElement>) => {
    const box = rowBox(event);
    openContextMenu(box.left + 16, box.bottom - 6, dndMenuItem(me?.dndUntil).items ?? []);
  };
  return (
    <>
      <SettingsRow icon="🌙" title={translate('dnd.title')} line={dndStatusText(me?.dndUntil) ?? translate('dnd.hint')} onClick={openDnd} />
      <SettingsRow
        icon="🛌"
        title={translate('sleep.title')}
        line={sleepSummaryText(me?.sleep) ?? translate('sleep.explain')}
        onClick={() => openOverlay((close) => <SleepHoursDialog onClose={close} />)}
      />
      <SwitchRow name="message-sound" title={translate('sound.title')} hint={translate('sound.hint')} checked={soundOn} onChange={setSoundOn} />
      <SoundSettings />
    </>
  );
}

const PERMISSION_RECHECK_MS = 1500;

export function BrowserNotificationSetting() {
  const supported = typeof Notification !== 'undefined';
  const [permission, setPermission] = useState<NotificationPermission | null>(supported ? Notification.permission : null);
  if (!supported || permission === null) return null;
  const ask = () => {
    askNotificationPermission();
    setTimeout(() => setPermission(Notification.permission), PERMISSION_RECHECK_MS);
  };
  if (permission === 'granted') return <p className="card">{translate('notif.on')}</p>;
  if (permission === 'denied') return <p className="card">{translate('notif.blocked')}</p>;
  return (
    <div className="card row">
      <span className="grow">{translate('notif.enable')}</span>
      <button type="button" className="btn small" onClick={ask}>
        {translate('notif.enable')}
      </button>
    </div>
  );
}
