import { useSyncExternalStore } from 'react';
import { readKey, writeKey } from '../kit/storage';

export const textSizeSteps = [0.9, 1, 1.12, 1.25, 1.4] as const;
export type TextSize = (typeof textSizeSteps)[number];

const KEY = 'tolmur:textSize';

function storedSize(): TextSize {
  const value = readKey(KEY);
  return textSizeSteps.find((step) => String(step) === value) ?? 1;
}

let size: TextSize = storedSize();
const subscribers = new Set<() => void>();

export function textSize(): TextSize {
  return size;
}

export function applyTextSize(value: number = size): void {
  document.documentElement.style.setProperty('--ui-zoom', String(value));
}

export function setTextSize(value: TextSize): void {
  if (!textSizeSteps.includes(value)) return;
  size = value;
  writeKey(KEY, String(value));
  applyTextSize(value);
  for (const callback of [...subscribers]) callback();
}

function subscribeTextSize(callback: () => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}

export function useTextSize(): TextSize {
  return useSyncExternalStore(subscribeTextSize, textSize, textSize);
}
