import { translate } from '../i18n';
import { openContextMenu, type MenuItem } from '../overlays';
import { paneTints, paneTintState, setAutoTints, setPaneTint } from './paneTints';

const mark = (on: boolean) => (on ? '✓' : undefined);

/** The tint menu's entries for one pane, marking what it shows now. */
export function tintMenuItems(key: string): MenuItem[] {
  const { current, hasChoice, auto } = paneTintState(key);
  return [
    ...paneTints.map((tint) => ({
      label: translate(tint.nameKey),
      icon: tint.icon,
      hint: mark(current === tint.id),
      onSelect: () => setPaneTint(key, tint.id),
    })),
    { label: translate('tint.none'), icon: '⚪', hint: mark(current === 'none'), onSelect: () => setPaneTint(key, 'none') },
    { divider: true },
    { label: translate('tint.auto'), icon: '✦', hint: mark(auto), onSelect: () => setAutoTints(!auto) },
    ...(hasChoice ? [{ label: translate('tint.reset'), icon: '↺', onSelect: () => setPaneTint(key, null) }] : []),
  ];
}

/** Opens the tint menu of a pane under the button that asked for it. */
export function openTintMenu(element: HTMLElement, key: string): void {
  const rect = element.getBoundingClientRect();
  openContextMenu(rect.right - 200, rect.bottom + 4, tintMenuItems(key));
}
