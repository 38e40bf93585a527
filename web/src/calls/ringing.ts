// The ringing call shown by the incoming-call dialog: ringtone and title blink while it rings, gone
// once answered or declined anywhere, after 45 s, or when the call ends before anyone answers.
import type { Call } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { currentCall } from './liveCallState';
import { blinkTitle } from '../frame/notices/title';
import { startRingtone, stopRingtone } from '../frame/notices/audio';
import { translate } from '../frame/i18n';

const RING_FOR_MS = 45_000;

export interface RingingCall {
  call: Call;
  callerName: string;
  conversationTitle: string;
}

let ringing: RingingCall | null = null;
let ringEnd: ReturnType<typeof setTimeout> | null = null;
let unwatchStore: (() => void) | null = null;
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of [...listeners]) listener();
}

export function ringingCall(): RingingCall | null {
  return ringing;
}

export function subscribeRinging(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function ringIncomingCall(call: Call, callerName: string, conversationTitle: string): void {
  // Where calls are off nothing is offered, so nothing rings either.
  if (clientStore.getState().data?.features?.calls !== true || currentCall()?.call.id === call.id) return;
  ringing = { call, callerName, conversationTitle };
  clientStore.ringingCall(call.id).catch(() => undefined);
  startRingtone(clientStore.getState().data?.me.ringtone ?? null);
  blinkTitle(`${call.kind === 'video' ? '🎥' : '📞'} ${translate('call.incomingFrom', { name: callerName })}`);
  if (ringEnd !== null) clearTimeout(ringEnd);
  ringEnd = setTimeout(() => stopRinging(call.id), RING_FOR_MS);
  unwatchStore ??= clientStore.subscribe(() => {
    const shown = ringing?.call;
    if (shown && clientStore.getState().calls[shown.conversationId] === null) stopRinging(shown.id);
  });
  changed();
}

export function stopRinging(callId: string): void {
  if (ringing?.call.id !== callId) return;
  stopRingtone();
  blinkTitle(null);
  if (ringEnd !== null) clearTimeout(ringEnd);
  ringEnd = null;
  ringing = null;
  unwatchStore?.();
  unwatchStore = null;
  changed();
}
