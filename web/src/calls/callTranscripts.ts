// Captions and transcription of the live call. Audio recording and the upload of live transcript
// lines plug in at `syncAudioRecorder`, `onLiveTranscript` and `flushTranscriptBatch`, which the
// engine already calls at the right moments; until they record, they leave the call as it is.
import { clientStore } from '../core/store/clientStore';
import { currentCall, patchCall, type CallCaption, type LiveCall } from './liveCallState';

const SERVICE_CAPTIONS_KEPT = 8;

export interface CallTranscriptEvent {
  type: 'call.processing' | 'call.transcript';
  callId: string;
  segId: string;
  userId: string | null;
  segments?: { resultId: string; speakerUserId?: string | null; text: string }[];
}

/** Runs after every change of the call state, and once more with null when the session ends. */
export function syncAudioRecorder(_state: LiveCall | null): void {}

/** A transcript event of the media session while connected. */
export function onLiveTranscript(_event: unknown): void {}

/** Sends the queued transcript lines of the live call. */
export async function flushTranscriptBatch(): Promise<void> {}

/** Turns transcription of the live call on or off; failures reach the caller. */
export async function setTranscription(on: boolean, aiSummary = false): Promise<void> {
  const live = currentCall();
  if (!live || live.phase !== 'live') return;
  if (!on) await flushTranscriptBatch();
  const call = await clientStore.setCallTranscription(live.call.id, on, aiSummary);
  patchCall((state) => (state.call.id === call.id ? { call, ...(on ? {} : { captions: [] }) } : {}));
}

/** The service's word on an uploaded segment: being transcribed, or its lines. */
export function onCallTranscriptEvent(event: CallTranscriptEvent): void {
  const live = currentCall();
  if (!live || live.call.id !== event.callId) return;
  let captions = live.captions.filter((c) => c.resultId !== `p:${event.segId}`);
  if (event.type === 'call.processing') {
    captions.push({ resultId: `p:${event.segId}`, userId: event.userId, text: '', partial: true, processing: true });
  } else {
    for (const segment of event.segments ?? []) {
      const line: CallCaption = { resultId: segment.resultId, userId: segment.speakerUserId ?? event.userId, text: segment.text, partial: false };
      captions = [...captions.filter((c) => c.resultId !== segment.resultId), line];
    }
  }
  patchCall({ captions: captions.slice(-SERVICE_CAPTIONS_KEPT) });
}
