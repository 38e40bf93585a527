// Choosing when a message goes: the presets menu, and the date and time dialog fetched when first picked.
import { translate } from '../../frame/i18n';
import { openContextMenu, openOverlayFrom, type MenuItem } from '../../frame/overlays';
import { formatSendTime, schedulePresets } from '../../frame/text/scheduleTimes';

export function scheduleMenuItems(onPick: (at: Date) => void, heading?: string): MenuItem[] {
  const items: MenuItem[] = heading ? [{ label: heading, icon: '🕒', disabled: true }, { divider: true }] : [];
  for (const p of schedulePresets()) items.push({ label: `${p.label} · ${formatSendTime(p.at.toISOString())}`, icon: '🕒', onSelect: () => onPick(p.at) });
  items.push({ divider: true });
  items.push({ label: translate('sched.pick'), icon: '📅', onSelect: () => void openOverlayFrom(() => import('./PickSendTimeDialog'), (dialog, close) => <dialog.PickSendTimeDialog onClose={close} onPick={onPick} />) });
  return items;
}

export function openScheduleMenu(button: HTMLElement, onPick: (at: Date) => void): void {
  const box = button.getBoundingClientRect();
  openContextMenu(Math.max(8, box.right - 280), box.top - 8, scheduleMenuItems(onPick, translate('sched.menuTitle')));
}
