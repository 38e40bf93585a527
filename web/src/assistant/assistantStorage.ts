// The panel's history and the reading-aloud switch, kept in localStorage. Storage that cannot be read
// starts the history empty, and writes that fail are skipped: the panel works without them.
import { keptTurns, type AssistantTurn } from './assistantRules';

const turnsPrefix = 'tolmur:assistant:';
const speakKey = 'tolmur:assistantSpeak';

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** The user's history; reading it removes every other user's, so one history stays on the device. */
export function loadAssistantTurns(userId: string): AssistantTurn[] {
  const store = storage();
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
  try {
    storage()?.setItem(turnsPrefix + userId, JSON.stringify(turns.slice(-keptTurns)));
  } catch {
    // Full or refused storage: the history lives on in the open panel only.
  }
}

/** Reading replies aloud is on unless it was turned off. */
export function speakRepliesOn(): boolean {
  try {
    return storage()?.getItem(speakKey) !== '0';
  } catch {
    return true;
  }
}

export function setSpeakReplies(on: boolean): void {
  try {
    storage()?.setItem(speakKey, on ? '1' : '0');
  } catch {
    // Not kept: the switch still holds for this page.
  }
}
