// How the call screens read the page's call and reach the engine, which is a chunk of its own: the
// screens load it only when someone acts.
import { useSyncExternalStore } from 'react';
import { errorText } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { currentCall, subscribeCall, type LiveCall } from './liveCallState';
import { ringingCall, subscribeRinging, type RingingCall } from './ringing';

export const loadEngine = () => import('./callEngine');

export function showErrorToast(error: unknown): void {
  showToast(errorText(error));
}

/** Runs an engine action; a failure becomes a toast. */
export function withEngine(action: (engine: Awaited<ReturnType<typeof loadEngine>>) => Promise<unknown> | unknown): Promise<void> {
  return loadEngine()
    .then(action)
    .then(() => undefined, showErrorToast);
}

export function useCurrentCall(): LiveCall | null {
  return useSyncExternalStore(subscribeCall, currentCall);
}

export function useRingingCall(): RingingCall | null {
  return useSyncExternalStore(subscribeRinging, ringingCall);
}
