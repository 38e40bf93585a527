import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startAudioRecorder, type RecordedSegment, type RecorderDevices } from './audioSegments';

const SPEAKING = 0.2;
const QUIET = 0.001;

interface Take {
  from: number;
  to: number | null;
}

/** A microphone whose level and mute follow the fake clock, and recorders that note when they run. */
function fakeMicrophone(level: (t: number) => number, muted: (t: number) => boolean = () => false) {
  const takes: Take[] = [];
  const uploads: RecordedSegment[] = [];
  let closed = 0;
  const stream = { getTracks: () => [{ stop: () => (closed += 1) }] } as unknown as MediaStream;
  const devices: RecorderDevices = {
    openStream: async () => stream,
    analyse: () => ({ level: () => level(Date.now()), close: () => (closed += 1) }),
    record: () => {
      const take: Take = { from: Date.now(), to: null };
      takes.push(take);
      return {
        finish: async () => {
          take.to = Date.now();
          return new Blob(['opus'], { type: 'audio/webm' });
        },
      };
    },
    recordingType: () => 'audio/webm;codecs=opus',
  };
  const hooks = { muted: () => muted(Date.now()), upload: (segment: RecordedSegment) => uploads.push(segment) };
  return { devices, hooks, takes, uploads, closed: () => closed };
}

async function recordFor(ms: number, mic: ReturnType<typeof fakeMicrophone>) {
  const recorder = await startAudioRecorder(mic.hooks, mic.devices);
  await vi.advanceTimersByTimeAsync(ms);
  recorder!.stop();
  await vi.advanceTimersByTimeAsync(200);
  await recorder!.done;
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('cutting the microphone into segments', () => {
  const between = (from: number, to: number) => (t: number) => (t > from && t <= to ? SPEAKING : QUIET);
  it.each([
    { name: 'silence ends each segment at 12 s and uploads nothing', level: () => QUIET, firstCut: 12_000, uploads: [] },
    { name: 'continuous speech is cut at 20 s', level: () => SPEAKING, firstCut: 20_000, uploads: [20_000] },
    { name: 'a pause over 700 ms after 12 s cuts at the pause', level: between(0, 12_900), firstCut: 13_700, uploads: [13_700] },
    { name: 'a pause before 12 s does not cut', level: between(0, 5_000), firstCut: 12_000, uploads: [12_000] },
    { name: '800 ms of speech is uploaded', level: between(0, 800), firstCut: 12_000, uploads: [12_000] },
    { name: '700 ms of speech is not', level: between(0, 700), firstCut: 12_000, uploads: [] },
  ])('$name', async ({ level, firstCut, uploads }) => {
    const mic = fakeMicrophone(level);
    await recordFor(21_000, mic);
    expect(mic.takes[0]).toEqual({ from: 0, to: firstCut });
    // Segments follow one another without a gap.
    expect(mic.takes[1].from).toBe(firstCut);
    expect(mic.uploads.filter((u) => u.startedAt === 0).map((u) => u.durationMs)).toEqual(uploads);
  });

  it('muting ends the segment, records nothing while muted and starts anew on unmute', async () => {
    const mic = fakeMicrophone(
      () => SPEAKING,
      (t) => t >= 5_000 && t < 9_000,
    );
    await recordFor(15_000, mic);
    expect(mic.takes[0]).toEqual({ from: 0, to: 5_000 });
    expect(mic.takes[1].from).toBeGreaterThanOrEqual(9_000);
    expect(mic.takes[1].from).toBeLessThanOrEqual(9_100);
    for (const take of mic.takes) expect(take.to! <= 5_000 || take.from >= 9_000).toBe(true);
    // The speech before the mute is still uploaded.
    expect(mic.uploads[0]).toMatchObject({ startedAt: 0, durationMs: 5_000 });
  });

  it('a stop finishes the current segment, uploads it under the same rule and closes the stream', async () => {
    const mic = fakeMicrophone(() => SPEAKING);
    await recordFor(3_000, mic);
    expect(mic.takes).toHaveLength(1);
    expect(mic.uploads.map((u) => u.durationMs)).toEqual([3_100]);
    expect(mic.closed()).toBe(2);
  });

  it('a refused microphone records nothing', async () => {
    const mic = fakeMicrophone(() => SPEAKING);
    mic.devices.openStream = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    expect(await startAudioRecorder(mic.hooks, mic.devices)).toBeNull();
    expect(mic.takes).toEqual([]);
  });
});
