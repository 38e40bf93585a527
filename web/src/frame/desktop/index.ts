// What the page adds inside the desktop shell: app paths from deep links, the window's theme, the
// attention request or badge for new unread messages, no web-view menu outside text, and the call
// mini window's switch. Loaded only inside the shell; `initDesktop` runs once per page.
import { shellBridge, type ShellBridge } from '../../core/shellBridge';
import { clientStore } from '../../core/store/clientStore';
import { navigate } from '../router';
import { subscribeTheme } from '../theme';
import { attentionWatcher } from './attention';
import { callMiniSwitch, type CallMiniSwitch } from './callMini';
import { blockWebViewMenu } from './contextMenu';
import { shellWindow, type ShellWindow } from './shellWindow';
import { themeReporter } from './themeReport';
import { CALL_MINI_EVENT } from './windowEvents';

/** Opens an app path handed over by the shell; anything that is not a path of this site is ignored. */
export function navigateFromShell(path: unknown): void {
  if (typeof path !== 'string' || !path.startsWith('/') || path.startsWith('//')) return;
  navigate(path);
}

function requireBridge(): ShellBridge {
  const bridge = shellBridge();
  if (!bridge) throw 'the desktop shell is not there';
  return bridge;
}

let windowOps: ShellWindow | null = null;
let miniSwitch: CallMiniSwitch | null = null;

function currentWindow(): ShellWindow {
  windowOps ??= shellWindow(requireBridge());
  return windowOps;
}

/** Switches the main window to the call mini window and back; a failing step rejects. */
export function setCallMini(on: boolean): Promise<void> {
  miniSwitch ??= callMiniSwitch(currentWindow(), document.documentElement, window.screen);
  return miniSwitch.set(on);
}

export async function initDesktop(): Promise<void> {
  const bridge = requireBridge();
  const win = currentWindow();

  await bridge.listen('tolmur:navigate', (path) => {
    // Taken only to clear the path the shell keeps; the event brings the same one.
    bridge.invoke('take_pending_path').catch(() => undefined);
    navigateFromShell(path);
  });
  navigateFromShell(await bridge.invoke('take_pending_path'));

  const reportTheme = themeReporter(bridge);
  subscribeTheme(reportTheme);
  reportTheme();

  const watchUnread = attentionWatcher(win, () => clientStore.getState(), {
    isMac: navigator.userAgent.includes('Mac'),
    hasFocus: () => document.hasFocus(),
  });
  clientStore.subscribe(watchUnread);
  watchUnread();

  blockWebViewMenu(document);

  // The window was hidden to the tray: whoever holds a live call turns it into the call mini window.
  await bridge.listen('tolmur:closed', () => {
    window.dispatchEvent(new Event(CALL_MINI_EVENT));
  });
}
