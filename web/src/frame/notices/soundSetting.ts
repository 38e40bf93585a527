// The message-sound switch, kept per device.
import { readKey, writeKey } from '../kit/storage';

const KEY = 'tolmur:sound';
const subscribers = new Set<(on: boolean) => void>();

export function isSoundOn(): boolean {
  return readKey(KEY) !== '0';
}

/** Stores the switch and tells the subscribers; `setSoundOn` of the audio module also plays the test tone. */
export function saveSoundOn(on: boolean): void {
  writeKey(KEY, on ? '1' : '0');
  for (const callback of [...subscribers]) callback(on);
}

export function subscribeSoundOn(callback: (on: boolean) => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}
