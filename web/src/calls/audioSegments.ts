// The audio-segment recorder: the page records its own microphone in segments cut at pauses of
// speech, 12 to 20 seconds long, and hands each one that holds enough speech to `upload` without
// waiting for it. While the call's microphone is muted nothing is recorded at all: muting ends the
// segment under way and the next one starts on unmute, so muted speech never leaves the page.

export const SAMPLE_MS = 100;
export const FFT_SIZE = 1024;
export const SPEECH_RMS = 0.015;
export const SHORTEST_CUT_MS = 12_000;
export const PAUSE_CUT_MS = 700;
export const LONGEST_SEGMENT_MS = 20_000;
export const LEAST_SPEECH_MS = 800;
export const RECORDER_BITS_PER_SECOND = 24_000;
const RECORDING_TYPES = ['audio/webm;codecs=opus', 'audio/mp4', 'audio/webm', 'audio/ogg;codecs=opus'];

export interface RecordedSegment {
  blob: Blob;
  /** Segment start, in the page's clock (ms since the epoch). */
  startedAt: number;
  durationMs: number;
}

/** A segment under way, as the cutting rule sees it. */
export interface SegmentCount {
  startedAt: number;
  speechMs: number;
  /** The last speaking sample, or null before any. */
  lastSpeechAt: number | null;
}

/** Counts one sample into the segment; says whether the segment ends with it. */
export function countSample(segment: SegmentCount, at: number, rms: number): boolean {
  if (rms > SPEECH_RMS) {
    segment.speechMs += SAMPLE_MS;
    segment.lastSpeechAt = at;
  }
  const length = at - segment.startedAt;
  if (length >= LONGEST_SEGMENT_MS) return true;
  if (length < SHORTEST_CUT_MS) return false;
  return segment.lastSpeechAt === null || at - segment.lastSpeechAt > PAUSE_CUT_MS;
}

/** Root mean square of a window of time-domain samples. */
export function rootMeanSquare(samples: Float32Array): number {
  let sum = 0;
  for (let i = 0; i < samples.length; i++) sum += samples[i] * samples[i];
  return samples.length ? Math.sqrt(sum / samples.length) : 0;
}

/** One media recorder's segment: started at once, its data collected until `finish`. */
export interface SegmentTake {
  finish(): Promise<Blob | null>;
}

/** What the recorder needs of the browser; the unit tests give it fakes. */
export interface RecorderDevices {
  /** The recorder's own microphone stream; rejects when refused. */
  openStream(): Promise<MediaStream>;
  /** A reader of the stream's level; `close` ends the audio context. */
  analyse(stream: MediaStream): { level(): number; close(): void };
  /** Starts recording one segment of the stream. */
  record(stream: MediaStream, type: string | null): SegmentTake;
  recordingType(): string | null;
}

export interface RecorderHooks {
  /** The call's local microphone is muted now. */
  muted(): boolean;
  upload(segment: RecordedSegment): void;
}

export interface AudioRecorder {
  stop(): void;
  /** Settles once the last segment is handed over and the stream is closed. */
  readonly done: Promise<void>;
}

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** The browser's own recorder pieces. */
export const browserDevices: RecorderDevices = {
  openStream: () => navigator.mediaDevices.getUserMedia({ audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true } }),
  analyse(stream) {
    const context = new AudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = FFT_SIZE;
    context.createMediaStreamSource(stream).connect(analyser);
    const samples = new Float32Array(FFT_SIZE);
    return {
      level: () => {
        analyser.getFloatTimeDomainData(samples);
        return rootMeanSquare(samples);
      },
      close: () => void context.close().catch(() => undefined),
    };
  },
  record(stream, type) {
    const recorder = new MediaRecorder(stream, type ? { mimeType: type, audioBitsPerSecond: RECORDER_BITS_PER_SECOND } : undefined);
    const chunks: Blob[] = [];
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    const stopped = new Promise<void>((done) => recorder.addEventListener('stop', () => done(), { once: true }));
    recorder.start();
    return {
      async finish() {
        if (recorder.state !== 'inactive') recorder.stop();
        await stopped;
        return chunks.length ? new Blob(chunks, { type: uploadType(type) }) : null;
      },
    };
  },
  recordingType: () => RECORDING_TYPES.find((t) => MediaRecorder.isTypeSupported(t)) ?? null,
};

/** The type an upload names: the recording type without its parameters. */
export function uploadType(type: string | null): string {
  return type ? type.split(';')[0] : 'audio/webm';
}

/**
 * Records segments one after another until stopped; a stop is noticed at the next sample. Resolves
 * null when the microphone is refused: nothing is recorded then.
 */
export async function startAudioRecorder(hooks: RecorderHooks, devices: RecorderDevices = browserDevices): Promise<AudioRecorder | null> {
  let stream: MediaStream;
  try {
    stream = await devices.openStream();
  } catch {
    return null;
  }
  const type = devices.recordingType();
  const level = devices.analyse(stream);
  let stopped = false;

  async function oneSegment(): Promise<void> {
    const take = devices.record(stream, type);
    const segment: SegmentCount = { startedAt: Date.now(), speechMs: 0, lastSpeechAt: null };
    for (;;) {
      await sleep(SAMPLE_MS);
      if (stopped || hooks.muted()) break;
      if (countSample(segment, Date.now(), level.level())) break;
    }
    const durationMs = Date.now() - segment.startedAt;
    const blob = await take.finish();
    if (blob && segment.speechMs >= LEAST_SPEECH_MS) hooks.upload({ blob, startedAt: segment.startedAt, durationMs });
  }

  async function run(): Promise<void> {
    try {
      while (!stopped) {
        if (hooks.muted()) await sleep(SAMPLE_MS);
        else await oneSegment();
      }
    } finally {
      for (const track of stream.getTracks()) track.stop();
      level.close();
    }
  }

  const done = run();
  return {
    stop: () => {
      stopped = true;
    },
    done,
  };
}
