/** Apple devices name the shortcuts with ⌘. */
export function isMacPlatform(): boolean {
  const platformText = typeof navigator === 'undefined' ? '' : navigator.platform ?? '';
  return /Mac|iPhone|iPad/.test(platformText);
}

export const quickSearchShortcut = (): string => (isMacPlatform() ? '⌘K' : 'Ctrl+K');
export const quickSearchKeys = (): string => (isMacPlatform() ? 'Meta+K' : 'Control+K');
export const sidebarSearchHint = (): string => (isMacPlatform() ? '⌘F' : 'Ctrl+F');
