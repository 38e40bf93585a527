// Transcription of the live call: captions, the queue of final live transcript lines sent in
// batches, and the recorder of this page's own microphone with its uploads. The engine calls
// `syncAudioRecorder` after every change of its state, feeds `onLiveTranscript` from its media
// session and flushes the queue before it hangs up.
import type { ApiError } from '../core/apiError';
import { readPublicAnswer } from '../core/publicAnswer';
import type { TranscriptSegment } from '../core/store/callRequests';
import { clientStore } from '../core/store/clientStore';
import { absoluteUrl } from '../core/helpers';
import { startAudioRecorder, type AudioRecorder, type RecordedSegment, type RecorderDevices } from './audioSegments';
import { currentCall, patchCall, type CallCaption, type LiveCall } from './liveCallState';

const LIVE_CAPTIONS_KEPT = 6;
const SERVICE_CAPTIONS_KEPT = 8;
const FLUSH_MS = 3000;
const RETRY_FLUSH_MS = 5000;
const NEXT_BATCH_MS = 500;
const BATCH = 50;
const UPLOAD_RETRY_MS = 2000;
const TEXT_MAX = 4000;

export interface CallTranscriptEvent {
  type: 'call.processing' | 'call.transcript';
  callId: string;
  segId: string;
  userId: string | null;
  segments?: { resultId: string; speakerUserId?: string | null; text: string }[];
}

export interface GuestCredentials {
  id: string;
  secret: string;
}

interface AudioSegmentMeta {
  segId: string;
  offsetMs: number;
  durationMs: number;
}

let queue: TranscriptSegment[] = [];
let flushTimer: ReturnType<typeof setTimeout> | null = null;
let guest: GuestCredentials | null = null;
let recorder: { callId: string; running: Promise<AudioRecorder | null>; stop: () => void } | null = null;
let devices: RecorderDevices | undefined;

/** The engine names the guest whose call this page is in, or null for a member. */
export function setTranscriptGuest(credentials: GuestCredentials | null): void {
  guest = credentials;
}

/** Puts other recorder pieces in place of the browser's (the unit tests' fakes). */
export function useRecorderDevices(next: RecorderDevices | undefined): void {
  devices = next;
}

const isLive = (state: LiveCall | null): state is LiveCall => state !== null && state.phase === 'live';

function scheduleFlush(ms: number): void {
  if (flushTimer !== null) return;
  flushTimer = setTimeout(() => {
    flushTimer = null;
    void flushTranscriptBatch();
  }, ms);
}

function clearFlush(): void {
  if (flushTimer !== null) clearTimeout(flushTimer);
  flushTimer = null;
}

/** Sends the next batch of queued lines; a failure that may pass keeps them in front. */
export async function flushTranscriptBatch(): Promise<void> {
  clearFlush();
  const live = currentCall();
  if (!isLive(live) || live.guest || queue.length === 0) return;
  const batch = queue.splice(0, BATCH);
  try {
    await clientStore.sendCallTranscript(live.call.id, batch);
  } catch (error) {
    const code = (error as Partial<ApiError> | null)?.code;
    if (!code || code === 'internal') {
      queue = [...batch, ...queue];
      scheduleFlush(RETRY_FLUSH_MS);
      return;
    }
  }
  if (queue.length > 0) scheduleFlush(NEXT_BATCH_MS);
}

interface LiveResult {
  resultId?: unknown;
  isPartial?: unknown;
  startTimeMs?: unknown;
  endTimeMs?: unknown;
  languageCode?: unknown;
  alternatives?: { transcript?: unknown; items?: { attendee?: { attendeeId?: unknown; externalUserId?: unknown } }[] }[];
}

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const wholeMs = (value: unknown): number => Math.max(0, Math.round(Number(value) || 0));

/** A transcript event of the media session: captions for everyone, final lines queued by members. */
export function onLiveTranscript(event: unknown): void {
  const results = (event as { results?: unknown } | null)?.results;
  const live = currentCall();
  if (!Array.isArray(results) || !isLive(live)) return;
  let captions = live.captions;
  for (const result of results as LiveResult[]) {
    const alternative = result.alternatives?.[0];
    const line = text(alternative?.transcript)?.trim();
    const resultId = text(result.resultId);
    if (!line || !resultId) continue;
    const attendee = alternative?.items?.find((item) => text(item.attendee?.attendeeId))?.attendee;
    const external = text(attendee?.externalUserId);
    const userId = external ? external.split('#')[0] : null;
    const partial = result.isPartial === true;
    captions = [...captions.filter((c) => c.resultId !== resultId), { resultId, userId, text: line, partial }].slice(-LIVE_CAPTIONS_KEPT);
    if (partial || live.guest) continue;
    queue.push({
      resultId,
      attendeeId: text(attendee?.attendeeId),
      externalUserId: userId,
      language: text(result.languageCode),
      text: cutText(line, TEXT_MAX),
      startMs: wholeMs(result.startTimeMs),
      endMs: wholeMs(result.endTimeMs),
    });
    scheduleFlush(FLUSH_MS);
  }
  patchCall({ captions });
}

/** At most `max` UTF-16 units, never splitting a surrogate pair. */
function cutText(value: string, max: number): string {
  if (value.length <= max) return value;
  const high = value.charCodeAt(max - 1);
  return value.slice(0, high >= 0xd800 && high <= 0xdbff ? max - 1 : max);
}

/** Turns transcription of the live call on or off; failures reach the caller. */
export async function setTranscription(on: boolean, aiSummary = false): Promise<void> {
  const live = currentCall();
  if (!isLive(live)) return;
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

function newSegmentId(): string {
  let tail = '';
  for (let i = 0; i < 6; i++) tail += Math.floor(Math.random() * 36).toString(36);
  return Date.now().toString(36) + tail;
}

/** A guest's upload: a plain request with the guest's secret, no session and no cookies. */
async function uploadGuestAudio(credentials: GuestCredentials, blob: Blob, meta: AudioSegmentMeta): Promise<void> {
  const response = await fetch(absoluteUrl(`/api/v1/call-guests/${encodeURIComponent(credentials.id)}/audio`), {
    method: 'POST',
    body: blob,
    credentials: 'omit',
    headers: {
      'content-type': 'application/octet-stream',
      'x-brondix-client': 'web',
      'x-guest-secret': credentials.secret,
      'x-file-type': blob.type || 'audio/webm',
      'x-seg-id': meta.segId,
      'x-offset-ms': String(Math.round(meta.offsetMs)),
      'x-duration-ms': String(Math.round(meta.durationMs)),
    },
  });
  await readPublicAnswer<unknown>(response);
}

/** Two tries; an answer below 500 is final, a network failure or a 5xx gets one more after 2 s. */
async function uploadAudioSegment(callId: string, callStart: number, credentials: GuestCredentials | null, segment: RecordedSegment): Promise<void> {
  const meta = { segId: newSegmentId(), offsetMs: Math.max(0, segment.startedAt - callStart), durationMs: segment.durationMs };
  for (let attempt = 1; ; attempt++) {
    try {
      if (credentials) await uploadGuestAudio(credentials, segment.blob, meta);
      else await clientStore.sendCallAudio(callId, segment.blob, meta);
      return;
    } catch (error) {
      const status = (error as Partial<ApiError> | null)?.status ?? 0;
      if ((status > 0 && status < 500) || attempt >= 2) return;
      await new Promise((done) => setTimeout(done, UPLOAD_RETRY_MS));
    }
  }
}

function startRecorder(live: LiveCall): void {
  const callId = live.call.id;
  const callStart = Date.parse(live.call.startedAt ?? '') || Date.now();
  const credentials = live.guest ? guest : null;
  let stopRequested = false;
  const running = startAudioRecorder(
    {
      muted: () => {
        const now = currentCall();
        return !now || now.call.id !== callId || now.muted;
      },
      upload: (segment) => void uploadAudioSegment(callId, callStart, credentials, segment),
    },
    devices,
  );
  const entry = {
    callId,
    running,
    stop: () => {
      stopRequested = true;
      void running.then((r) => r?.stop());
    },
  };
  recorder = entry;
  // A refused microphone leaves no recorder, so the next change of the state tries again.
  void running.then((r) => {
    if (!r && recorder === entry) recorder = null;
    else if (r && stopRequested) r.stop();
  });
}

function stopRecorder(): void {
  recorder?.stop();
  recorder = null;
}

/** Runs after every change of the call state, and with null once the session has ended. */
export function syncAudioRecorder(state: LiveCall | null): void {
  if (!state || state.phase === 'ended') {
    // Lines are only ever sent with the call in which they were heard.
    queue = [];
    clearFlush();
  }
  const shouldRun = isLive(state) && state.call.transcribing === true && (devices !== undefined || typeof MediaRecorder !== 'undefined');
  if (recorder && (!shouldRun || recorder.callId !== state?.call.id)) stopRecorder();
  if (shouldRun && !recorder) startRecorder(state);
}
