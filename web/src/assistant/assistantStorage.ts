// The panel's history and the reading-aloud switch, kept in localStorage. Storage that cannot be read
// starts the history empty, and writes that fail are skipped: the panel works without them.
import { pageStorage } from '../core/platform';
import { readKey, writeKey, writeStored } from '../frame/kit';
import { keptTurns, type AssistantTurn } from './assistantRules';

const turnsPrefix = 'tolmur:assistant:';
const speakKey = 'tolmur:assistantSpeak';

/** The user's history; reading it removes every other user's, so one history stays on the device. */
export function loadAssistantTurns(userId: string): AssistantTurn[] {
  const store = pageStorage('localStorage');
  if (!store) return [];
  try {
    const own = turnsPrefix + userId;
    const others: string[] = [];
    for (let i = 0; i < store.length; i++) {
      const key = store.key(i);
      if (key?.startsWith(turnsPrefix) && key !== own) others.push(key);
    }
    for (const key of others) store.removeItem(key);
    const value: unknown = JSON.parse(store.getItem(own) ?? '[]');
    return Array.isArray(value) ? (value as AssistantTurn[]).filter(isTurn).slice(-keptTurns) : [];
  } catch {
    return [];
  }
}

function isTurn(t: unknown): t is AssistantTurn {
  const turn = t as Partial<AssistantTurn> | null;
  return !!turn && (turn.role === 'user' || turn.role === 'assistant') && typeof turn.content === 'string';
}

export function saveAssistantTurns(userId: string, turns: readonly AssistantTurn[]): void {
  writeStored(turnsPrefix + userId, turns.slice(-keptTurns));
}

/** Reading replies aloud is on unless it was turned off. */
export function speakRepliesOn(): boolean {
  return readKey(speakKey) !== '0';
}

export function setSpeakReplies(on: boolean): void {
  writeKey(speakKey, on ? '1' : '0');
}
