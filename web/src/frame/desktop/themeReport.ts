// Keeps the shell's window theme in step with the page: the preference and whether dark is shown,
// sent only when that pair changed.
import type { ShellBridge } from '../../core/shellBridge';
import { effectiveTheme, themePreference } from '../theme';

export function themeReporter(bridge: ShellBridge): () => void {
  let last = '';
  return () => {
    const pref = themePreference();
    const dark = effectiveTheme() === 'dark';
    const key = `${pref}:${dark}`;
    if (key === last) return;
    last = key;
    bridge.invoke('set_theme', { pref, dark }).catch(() => undefined);
  };
}
