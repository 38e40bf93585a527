// Asks for the user's attention when unread messages grow while the window is in the background
// (Windows), or keeps the dock badge at the unread total (macOS).
import type { ClientState } from '../../core/store/state';
import { effectiveUnread } from '../kit/order';
import type { ShellWindow } from './shellWindow';

export function unreadTotal(state: Pick<ClientState, 'data'>): number {
  let total = 0;
  for (const c of state.data?.conversations ?? []) total += effectiveUnread(c);
  return total;
}

export interface AttentionEnvironment {
  isMac: boolean;
  hasFocus(): boolean;
}

export function attentionWatcher(
  win: Pick<ShellWindow, 'requestUserAttention' | 'setBadgeCount'>,
  getState: () => Pick<ClientState, 'data'>,
  env: AttentionEnvironment,
): () => void {
  let previous = 0;
  let badge = -1;
  return () => {
    const total = unreadTotal(getState());
    if (!env.isMac) {
      if (total > previous && !env.hasFocus()) win.requestUserAttention().catch(() => undefined);
      previous = total;
      return;
    }
    if (total === badge) return;
    badge = total;
    win.setBadgeCount(total > 0 ? total : null).catch(() => undefined);
  };
}
