// Inside the desktop shell: when the main window was hidden to the tray during a live call, the call
// goes on in the small always-on-top window, which gives way to the normal window once the call ends.
import { CALL_MINI_EVENT } from '../frame/desktop/windowEvents';
import type { LiveCall } from './liveCallState';

const isOver = (state: LiveCall | null) => !state || state.phase === 'ended';

/** Listens for the bridge's window event; returns the function that stops listening. */
export function watchCallMini(target: Window = window): () => void {
  let unsubscribe: (() => void) | null = null;
  let stopped = false;

  async function open(): Promise<void> {
    const callEngine = await import('./callEngine');
    if (unsubscribe || isOver(callEngine.currentCall())) return;
    const desktop = await import('../frame/desktop');
    await desktop.setCallMini(true);
    let ended = false;
    const off = callEngine.subscribeCall((state) => {
      if (ended || !isOver(state)) return;
      ended = true;
      unsubscribe?.();
      unsubscribe = null;
      desktop.setCallMini(false).catch(() => undefined);
    });
    if (ended || stopped) off();
    else unsubscribe = off;
  }

  const onMini = () => {
    open().catch(() => undefined);
  };
  target.addEventListener(CALL_MINI_EVENT, onMini);
  return () => {
    stopped = true;
    target.removeEventListener(CALL_MINI_EVENT, onMini);
    unsubscribe?.();
    unsubscribe = null;
  };
}
