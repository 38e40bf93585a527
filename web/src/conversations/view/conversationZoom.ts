// The text size of each conversation: a factor per conversation kept in one localStorage object,
// read once on first use; a conversation without an entry shows at 1.
import { useEffect, useSyncExternalStore, type RefObject } from 'react';
import { readStored, writeStored } from '../../frame/kit';

const KEY = 'tolmur:conv-zoom';
export const zoomMin = 0.7;
export const zoomMax = 1.6;
export const zoomStep = 0.1;

type Factors = Record<string, number>;

let factors: Factors | null = null;
const listeners = new Set<() => void>();

/** Only entries that are factors in range survive a read; anything else reads as empty. */
function readFactors(): Factors {
  const value = readStored(KEY);
  const result = Object.create(null) as Factors;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return result;
  for (const [id, factor] of Object.entries(value)) {
    if (typeof factor === 'number' && Number.isFinite(factor)) result[id] = clampZoom(factor);
  }
  return result;
}

const all = (): Factors => (factors ??= readFactors());

/** Within the range and on one decimal, so repeated steps never drift. */
export function clampZoom(z: number): number {
  return Math.round(Math.min(zoomMax, Math.max(zoomMin, z)) * 10) / 10;
}

export function conversationZoom(conversationId: string): number {
  return all()[conversationId] ?? 1;
}

export function setConversationZoom(conversationId: string, z: number): void {
  const next = clampZoom(z);
  const now = all();
  if ((now[conversationId] ?? 1) === next) return;
  factors = Object.assign(Object.create(null) as Factors, now);
  if (next === 1) delete factors[conversationId];
  else factors[conversationId] = next;
  writeStored(KEY, factors);
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useConversationZoom(conversationId: string): number {
  const read = () => conversationZoom(conversationId);
  return useSyncExternalStore(subscribe, read, read);
}

/**
 * Ctrl or Cmd with the wheel over the element steps its conversation's zoom; a fixed view (one
 * embedded in another) keeps its size. The listener is not passive: either way the page must
 * neither scroll nor take the browser's own page zoom.
 */
export function useWheelZoom(target: RefObject<HTMLElement | null>, conversationId: string, fixed: boolean): void {
  useEffect(() => {
    const element = target.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.deltaY === 0) return;
      event.preventDefault();
      if (!fixed) setConversationZoom(conversationId, conversationZoom(conversationId) + (event.deltaY < 0 ? zoomStep : -zoomStep));
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [target, conversationId, fixed]);
}
