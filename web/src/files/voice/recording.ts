// One microphone recording: the recorder, its stream, a level meter sampled every 100 ms, and what it
// leaves when it stops.
import { METER_BARS, chooseMimeType, downsampleWaveform, levelOf } from './voiceNotes';

export interface FinishedRecording {
  blob: Blob;
  durationMs: number;
  waveform: number[];
}

export interface Recording {
  /** Stops the recorder; `keep` gives the recording, else it is thrown away. */
  stop(keep: boolean): Promise<FinishedRecording | null>;
}

export interface RecordingHooks {
  /** The last levels and the time since the start, every 100 ms. */
  onTick: (meter: number[], elapsedMs: number) => void;
}

export class MicUnavailableError extends Error {}
export class MicDeniedError extends Error {}

export function canRecord(): boolean {
  return typeof MediaRecorder !== 'undefined' && typeof navigator.mediaDevices?.getUserMedia === 'function';
}

export async function openMicrophone(): Promise<MediaStream> {
  if (!canRecord()) throw new MicUnavailableError();
  try {
    return await navigator.mediaDevices.getUserMedia({ audio: { channelCount: 1, echoCancellation: true, noiseSuppression: true } });
  } catch {
    throw new MicDeniedError();
  }
}

export function stopStream(stream: MediaStream): void {
  for (const track of stream.getTracks()) track.stop();
}

export function vibrate(ms: number): void {
  try {
    navigator.vibrate?.(ms);
  } catch {
    // Vibration is a courtesy.
  }
}

/** Starts recording a granted stream; the stream belongs to the recording from here on. */
export function startRecording(stream: MediaStream, hooks: RecordingHooks): Recording {
  let context: AudioContext | null = null;
  try {
    const mimeType = chooseMimeType((type) => MediaRecorder.isTypeSupported(type));
    const recorder = new MediaRecorder(stream, { ...(mimeType ? { mimeType } : {}), audioBitsPerSecond: 32_000 });
    context = new AudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = 512;
    context.createMediaStreamSource(stream).connect(analyser);
    const samples = new Uint8Array(analyser.fftSize);
    const chunks: Blob[] = [];
    const levels: number[] = [];
    const startedAt = Date.now();
    const timer = setInterval(() => {
      analyser.getByteTimeDomainData(samples);
      levels.push(levelOf(samples));
      hooks.onTick(levels.slice(-METER_BARS), Date.now() - startedAt);
    }, 100);
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    recorder.start(250);
    vibrate(15);
    const audio = context;
    return {
      async stop(keep) {
        clearInterval(timer);
        const durationMs = Date.now() - startedAt;
        if (recorder.state !== 'inactive') {
          await new Promise<void>((done) => {
            recorder.addEventListener('stop', () => done(), { once: true });
            recorder.stop();
          });
        }
        stopStream(stream);
        void audio.close().catch(() => undefined);
        if (!keep || chunks.length === 0) return null;
        return { blob: new Blob(chunks, { type: recorder.mimeType || 'audio/webm' }), durationMs, waveform: downsampleWaveform(levels) };
      },
    };
  } catch (error) {
    stopStream(stream);
    void context?.close().catch(() => undefined);
    throw error;
  }
}
