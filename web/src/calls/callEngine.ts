// The page's one live call, as every call screen and the desktop bridge read it. The engine publishes
// a new state on every change; listeners see "ended" once, then null.
import type { Call } from '../core/entities';

export type CallPhase = 'connecting' | 'live' | 'ended';

export interface LiveCall {
  call: Call;
  phase: CallPhase;
}

type CallListener = (state: LiveCall | null) => void;

let state: LiveCall | null = null;
const listeners = new Set<CallListener>();

export function currentCall(): LiveCall | null {
  return state;
}

/** The listener is called at once with the current state, then after every change. */
export function subscribeCall(listener: CallListener): () => void {
  listeners.add(listener);
  listener(state);
  return () => {
    listeners.delete(listener);
  };
}

export function publishCall(next: LiveCall | null): void {
  state = next;
  for (const listener of [...listeners]) listener(state);
}
