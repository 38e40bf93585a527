// Muting one conversation for a while, and the sound its messages make.
import type { Conversation } from '../../core/entities';
import { messageSounds } from '../../core/contract/constants';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { isMuted } from '../../frame/kit';
import { playMessageSound } from '../../frame/notices/audio';
import { showToast, type MenuItem } from '../../frame/overlays';
import { muteStatusText } from './muteStatus';
import { untilForever } from './untilTimes';

const failed = (err: unknown) => showToast(errorText(err));

function muteUntil(c: Conversation, mutedUntil: string | null, toast: string): void {
  clientStore.setConversationPrefs(c.id, { mutedUntil }).then(() => showToast(translate(toast)), failed);
}

const ahead = (ms: number) => new Date(Date.now() + ms).toISOString();

export function mutePresetItems(c: Conversation): MenuItem[] {
  return [
    { label: translate('mute.1h'), onSelect: () => muteUntil(c, ahead(3_600_000), 'toast.muted') },
    { label: translate('mute.8h'), onSelect: () => muteUntil(c, ahead(28_800_000), 'toast.muted') },
    { label: translate('mute.week'), onSelect: () => muteUntil(c, ahead(604_800_000), 'toast.muted') },
    { label: translate('mute.forever'), onSelect: () => muteUntil(c, untilForever, 'toast.muted') },
  ];
}

export function unmuteConversation(c: Conversation): void {
  muteUntil(c, null, 'toast.unmuted');
}

function unmuteItem(c: Conversation): MenuItem {
  return { label: translate('menu.unmute'), icon: '🔔', hint: muteStatusText(c) ?? undefined, onSelect: () => unmuteConversation(c) };
}

export function muteMenuItem(c: Conversation): MenuItem {
  if (isMuted(c)) return unmuteItem(c);
  return { label: translate('menu.mute'), icon: '🔕', items: mutePresetItems(c) };
}

/** The mute menu of a button (the conversation head, the details panel). */
export function muteButtonItems(c: Conversation): MenuItem[] {
  if (isMuted(c)) return [unmuteItem(c)];
  return [{ label: translate('mute.how'), disabled: true }, ...mutePresetItems(c)];
}

/** A sound's name; null is the account's own sound, named with it. */
export function soundLabel(name: string | null | undefined): string {
  if (name == null) {
    const account = clientStore.getState().data?.me.messageSound || 'pop';
    return `${translate('sound.default')} (${translate(`sound.n.${account}`)})`;
  }
  return name === 'none' ? translate('sound.none') : translate(`sound.n.${name}`);
}

export function chatSoundMenuItem(c: Conversation): MenuItem {
  const current = c.sound ?? null;
  const choose = (sound: string | null) => () => {
    // The preview plays each time, past the spacing that keeps incoming sounds apart.
    if (sound && sound !== 'none') playMessageSound(sound, false, true);
    clientStore.setConversationPrefs(c.id, { sound }).then(() => showToast(translate('sound.set', { name: soundLabel(sound) })), failed);
  };
  const item = (sound: string | null, label: string): MenuItem => ({ label: `${sound === current ? '✓ ' : ''}${label}`, onSelect: choose(sound) });
  return {
    label: translate('sound.chat'),
    icon: '🎵',
    hint: soundLabel(current),
    items: [
      item(null, translate('sound.default')),
      { divider: true },
      ...messageSounds.map((name) => item(name, translate(`sound.n.${name}`))),
      { divider: true },
      item('none', translate('sound.none')),
    ],
  };
}

/** The quiet-time entries of a conversation's menu. */
export function quietMenuItems(c: Conversation): MenuItem[] {
  return [muteMenuItem(c), chatSoundMenuItem(c)];
}
