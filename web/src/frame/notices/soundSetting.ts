// The message-sound switch, kept per device.
const KEY = 'tolmur:sound';
const subscribers = new Set<(on: boolean) => void>();

export function isSoundOn(): boolean {
  try {
    return localStorage.getItem(KEY) !== '0';
  } catch {
    return true;
  }
}

/** Stores the switch and tells the subscribers; `setSoundOn` of the audio module also plays the test tone. */
export function saveSoundOn(on: boolean): void {
  try {
    localStorage.setItem(KEY, on ? '1' : '0');
  } catch {
    // The switch still applies to the subscribers of this page.
  }
  for (const callback of [...subscribers]) callback(on);
}

export function subscribeSoundOn(callback: (on: boolean) => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}
