// The ringing call shown by the incoming-call dialog: ringtone and title blink while it rings.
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

export function ringingCall(): RingingCall | null {
  return ringing;
}

export function ringIncomingCall(call: Call, callerName: string, conversationTitle: string): void {
  if (currentCall()?.call.id === call.id) return;
  ringing = { call, callerName, conversationTitle };
  startRingtone(clientStore.getState().data?.me.ringtone ?? null);
  blinkTitle(`${call.kind === 'video' ? '🎥' : '📞'} ${translate('call.incomingFrom', { name: callerName })}`);
  if (ringEnd !== null) clearTimeout(ringEnd);
  ringEnd = setTimeout(() => stopRinging(call.id), RING_FOR_MS);
}

export function stopRinging(callId: string): void {
  if (ringing?.call.id !== callId) return;
  stopRingtone();
  blinkTitle(null);
  if (ringEnd !== null) clearTimeout(ringEnd);
  ringEnd = null;
  ringing = null;
}
