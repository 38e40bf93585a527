// The message-sound switch, kept per device.
import { playTestTone } from './audio';

const KEY = 'tolmur:sound';
const subscribers = new Set<(on: boolean) => void>();

export function isSoundOn(): boolean {
  try {
    return localStorage.getItem(KEY) !== '0';
  } catch {
    return true;
  }
}

export function setSoundOn(on: boolean): void {
  try {
    localStorage.setItem(KEY, on ? '1' : '0');
  } catch {
    // The switch still applies to the subscribers of this page.
  }
  for (const callback of [...subscribers]) callback(on);
  if (on) playTestTone();
}

export function subscribeSoundOn(callback: (on: boolean) => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}
