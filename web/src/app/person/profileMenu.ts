// The menu behind the rail's avatar button, built afresh at every opening so its checks are current.
import { dndMenuItem } from '../../conversations/quiet/dnd';
import { clientStore } from '../../core/store/clientStore';
import { currentLanguage, errorText, setLanguage, storedLanguage, translate } from '../../frame/i18n';
import { signOut } from '../layout/LogoutButton';
import { setSoundOn } from '../../frame/notices/audio';
import { isSoundOn } from '../../frame/notices/soundSetting';
import { openContextMenu, showToast, type MenuItem } from '../../frame/overlays';
import { updatePersonalPreferences } from '../../frame/preferences';
import { accentColor, themePreference, themePreferences, type ThemePreference } from '../../frame/theme';
import { navigate } from '../../frame/router';
import { openProfileEditor } from '../../frame/person/openProfileEditor';

type AvailabilityMode = 'available' | 'busy' | 'focus' | 'dnd' | 'rest';

const availabilityModes: [AvailabilityMode, string, string][] = [
  ['available', '🟢', 'avail.available'],
  ['busy', '🔴', 'avail.busy'],
  ['focus', '🎯', 'avail.focus'],
  ['dnd', '🌙', 'avail.dnd'],
  ['rest', '🛌', 'avail.rest'],
];

const durations = [30, 60, 120, 480];

export function durationLabel(minutes: number): string {
  return minutes < 60 ? `${minutes} min` : `${minutes / 60} h`;
}

/** Sends the availability, then reloads the bootstrap so every avatar shows it. */
export async function setAvailability(mode: AvailabilityMode | null, minutes: number | null, now = Date.now()): Promise<void> {
  try {
    const until = mode && minutes ? new Date(now + minutes * 60_000).toISOString() : null;
    await clientStore.request('/me/availability', { method: 'PUT', json: { mode, until } });
    await clientStore.loadBootstrap();
  } catch (error) {
    showToast(errorText(error));
  }
}

/** The account's theme: the screen changes when the saved record is applied; failures are toasted by the save queue. */
export function saveTheme(mode: ThemePreference): void {
  updatePersonalPreferences((current) => ({
    ...current,
    appearance: { mode, accent: current.appearance ? current.appearance.accent : accentColor() },
  })).catch(() => undefined);
}

const themeLabels: Record<ThemePreference, string> = { system: 'theme.system', light: 'theme.light', dark: 'theme.dark' };

export function profileMenuItems(): MenuItem[] {
  const data = clientStore.getState().data;
  const stored = storedLanguage();
  const theme = themePreference();
  const soundOn = isSoundOn();
  const languages: [string, 'es' | 'en' | null][] = [
    [translate('settings.langAuto'), null],
    ['Español', 'es'],
    ['English', 'en'],
  ];
  return [
    { label: translate('profile.edit'), icon: '✎', onSelect: openProfileEditor },
    // The photo is changed inside the profile dialog.
    { label: translate('profile.changePhoto'), icon: '📷', onSelect: openProfileEditor },
    { divider: true },
    dndMenuItem(data?.me.dndUntil),
    {
      label: translate('personMenu.availability'),
      icon: '◉',
      items: [
        ...availabilityModes.map(([mode, emoji, key]) => ({
          label: `${emoji} ${translate(key)}`,
          items: durations.map((minutes) => ({ label: durationLabel(minutes), onSelect: () => void setAvailability(mode, minutes) })),
        })),
        { label: translate('personMenu.clearStatus'), onSelect: () => void setAvailability(null, null) },
      ],
    },
    {
      label: translate('sound.title'),
      icon: soundOn ? '🔊' : '🔈',
      hint: soundOn ? '✓' : '—',
      onSelect: () => setSoundOn(!isSoundOn()),
    },
    { divider: true },
    { label: translate('nav.signed'), icon: '✍️', onSelect: () => navigate('/firmas') },
    { label: translate('nav.files'), icon: '▣', onSelect: () => navigate('/archivos') },
    ...(data?.features?.mail ? [{ label: translate('nav.mail'), icon: '✉', onSelect: () => navigate('/correo') }] : []),
    { label: translate('nav.whatsapp'), icon: '✆', onSelect: () => navigate('/whatsapp') },
    {
      label: translate('settings.language'),
      icon: '🌐',
      hint: (stored ?? currentLanguage()).toUpperCase(),
      items: languages.map(([label, choice]) => ({
        label,
        icon: stored === choice ? '✓' : undefined,
        onSelect: () => setLanguage(choice),
      })),
    },
    {
      label: translate('theme.title'),
      icon: '◐',
      hint: translate(themeLabels[theme]),
      items: themePreferences.map((mode) => ({
        label: translate(themeLabels[mode]),
        icon: mode === theme ? '✓' : undefined,
        onSelect: () => saveTheme(mode),
      })),
    },
    { label: translate('settings.title'), icon: '⚙', onSelect: () => navigate('/ajustes') },
    { divider: true },
    { label: translate('settings.logout'), icon: '⎋', danger: true, onSelect: () => void signOut() },
  ];
}

export function openProfileMenu(element: HTMLElement): void {
  const rect = element.getBoundingClientRect();
  openContextMenu(rect.left + 12, rect.top - 8, profileMenuItems());
}
