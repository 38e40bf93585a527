import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Call } from '../core/entities';
import type { RecorderDevices } from './audioSegments';
import type { LiveCall } from './liveCallState';

const call = (fields: Partial<Call> = {}): Call => ({ id: 'k1', conversationId: 'c1', kind: 'audio', startedAt: new Date(0).toISOString(), ...fields });

function liveCall(fields: Partial<LiveCall> = {}): LiveCall {
  return {
    call: call(),
    phase: 'live',
    muted: false,
    camera: false,
    tiles: [],
    screens: [],
    sharing: false,
    captions: [],
    speaking: [],
    mutedUsers: [],
    audioInput: '',
    audioOutput: '',
    error: null,
    guest: false,
    ...fields,
  };
}

/** A live transcript event of the media service with one result per entry. */
const liveEvent = (...results: { id: string; text: string; partial?: boolean; who?: string }[]) => ({
  results: results.map((r) => ({
    resultId: r.id,
    isPartial: r.partial ?? false,
    startTimeMs: 1000.4,
    endTimeMs: 2000.6,
    languageCode: 'es-US',
    alternatives: [{ transcript: ` ${r.text} `, items: [{ attendee: { attendeeId: 'att-1', externalUserId: `${r.who ?? 'u2'}#web` } }] }],
  })),
});

/** A microphone that always speaks. */
const speakingDevices = (): RecorderDevices => ({
  openStream: async () => ({ getTracks: () => [] }) as unknown as MediaStream,
  analyse: () => ({ level: () => 0.2, close: () => undefined }),
  record: () => ({ finish: async () => new Blob(['opus'], { type: 'audio/webm' }) }),
  recordingType: () => 'audio/webm;codecs=opus',
});

async function load() {
  vi.resetModules();
  const transcripts = await import('./callTranscripts');
  const state = await import('./liveCallState');
  const { clientStore } = await import('../core/store/clientStore');
  const store = {
    sendCallTranscript: vi.spyOn(clientStore, 'sendCallTranscript').mockResolvedValue({ ok: true }),
    sendCallAudio: vi.spyOn(clientStore, 'sendCallAudio').mockResolvedValue({ ok: true }),
    setCallTranscription: vi.spyOn(clientStore, 'setCallTranscription'),
  };
  state.subscribeCall((s) => transcripts.syncAudioRecorder(s));
  return { transcripts, state, store };
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the live feed and its queue', () => {
  it('sends final lines after 3 s in batches of at most 50, and never partial ones', async () => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall());
    const finals = Array.from({ length: 120 }, (_, i) => ({ id: `r${i}`, text: `línea ${i}` }));
    transcripts.onLiveTranscript(liveEvent({ id: 'p', text: 'a medias', partial: true }, ...finals));
    await vi.advanceTimersByTimeAsync(2999);
    expect(store.sendCallTranscript).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(1000);
    const batches = store.sendCallTranscript.mock.calls.map(([, segments]) => segments);
    expect(batches.map((b) => b.length)).toEqual([50, 50, 20]);
    expect(batches.flat().map((s) => s.resultId)).toEqual(finals.map((f) => f.id));
    expect(batches[0][0]).toEqual({ resultId: 'r0', attendeeId: 'att-1', externalUserId: 'u2', language: 'es-US', text: 'línea 0', startMs: 1000, endMs: 2001 });
  });

  it.each([
    { label: 'without a code', failure: new Error('offline'), second: { at: 8000, ids: ['r1', 'r2'] } },
    { label: 'with "internal"', failure: new ApiError(500, 'internal', ''), second: { at: 8000, ids: ['r1', 'r2'] } },
    { label: 'with another code', failure: new ApiError(409, 'call_ended', ''), second: { at: 6000, ids: ['r2'] } },
  ])('a batch failing $label', async ({ failure, second }) => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall());
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'uno' }));
    const at: number[] = [];
    store.sendCallTranscript.mockImplementation(async () => {
      at.push(Date.now());
      if (at.length === 1) throw failure;
      return { ok: true };
    });
    await vi.advanceTimersByTimeAsync(3000);
    transcripts.onLiveTranscript(liveEvent({ id: 'r2', text: 'dos' }));
    await vi.advanceTimersByTimeAsync(6000);
    // A kept batch goes back in front of what was heard later, and is tried again after 5 s.
    expect(at).toEqual([3000, second.at]);
    expect(store.sendCallTranscript.mock.calls[1][1].map((s) => s.resultId)).toEqual(second.ids);
  });

  it('cuts a line to 4000 units without splitting an emoji', async () => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall());
    const long = `${'a'.repeat(3999)}😀 y más`;
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: long }));
    await vi.advanceTimersByTimeAsync(3000);
    expect(store.sendCallTranscript.mock.calls[0][1][0].text).toBe('a'.repeat(3999));
  });

  it('a guest shows captions but queues nothing', async () => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall({ guest: true }));
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'hola' }));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.sendCallTranscript).not.toHaveBeenCalled();
    expect(state.currentCall()?.captions).toEqual([{ resultId: 'r1', userId: 'u2', text: 'hola', partial: false }]);
  });

  it('a final result replaces its partial caption; the feed keeps the last 6', async () => {
    const { transcripts, state } = await load();
    state.publishCall(liveCall());
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'ho', partial: true }));
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'hola' }));
    expect(state.currentCall()?.captions).toEqual([{ resultId: 'r1', userId: 'u2', text: 'hola', partial: false }]);
    transcripts.onLiveTranscript(liveEvent(...Array.from({ length: 7 }, (_, i) => ({ id: `n${i}`, text: `t${i}` }))));
    expect(state.currentCall()?.captions.map((c) => c.resultId)).toEqual(['n1', 'n2', 'n3', 'n4', 'n5', 'n6']);
  });

  it('turning transcription off sends the queue first, then tells the service and empties the captions', async () => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall({ call: call({ transcribing: true }) }));
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'uno' }));
    const order: string[] = [];
    store.sendCallTranscript.mockImplementation(async () => order.push('lines'));
    store.setCallTranscription.mockImplementation(async () => (order.push('off'), call({ transcribing: false })));
    await transcripts.setTranscription(false);
    expect(order).toEqual(['lines', 'off']);
    expect(state.currentCall()).toMatchObject({ call: { transcribing: false }, captions: [] });
  });

  it('a session that ends drops what is still queued', async () => {
    const { transcripts, state, store } = await load();
    state.publishCall(liveCall());
    transcripts.onLiveTranscript(liveEvent({ id: 'r1', text: 'uno' }));
    state.publishCall(null);
    state.publishCall(liveCall({ call: call({ id: 'k2' }) }));
    await vi.advanceTimersByTimeAsync(5000);
    expect(store.sendCallTranscript).not.toHaveBeenCalled();
  });
});

describe('the recorder and its uploads', () => {
  async function recording(fields: Partial<LiveCall> = {}) {
    const loaded = await load();
    loaded.transcripts.useRecorderDevices(speakingDevices());
    loaded.state.publishCall(liveCall({ call: call({ transcribing: true }), ...fields }));
    return loaded;
  }

  it.each([
    { name: 'a 404 is not tried again', failures: [new ApiError(404, 'not_found', '')], tries: [20_000] },
    { name: 'a 503 is tried once more after 2 s', failures: [new ApiError(503, 'internal', ''), new ApiError(503, 'internal', '')], tries: [20_000, 22_000] },
    { name: 'a network failure is tried once more', failures: [new ApiError(0, 'network', '')], tries: [20_000, 22_000] },
  ])('$name', async ({ failures, tries }) => {
    const { store } = await recording();
    const at: number[] = [];
    store.sendCallAudio.mockImplementation(async () => {
      at.push(Date.now());
      const failure = failures.shift();
      if (failure) throw failure;
      return { ok: true };
    });
    await vi.advanceTimersByTimeAsync(24_000);
    expect(at.filter((t) => t < 24_000)).toEqual(tries);
    expect(store.sendCallAudio.mock.calls[0][2]).toMatchObject({ offsetMs: 0, durationMs: 20_000, segId: expect.stringMatching(/^[0-9a-z]{7,}$/) });
  });

  it('a guest uploads with its secret, without a session or cookies', async () => {
    const fetch = vi.fn(async () => new Response('{}', { status: 200 }));
    vi.stubGlobal('fetch', fetch);
    const { transcripts, store } = await load();
    transcripts.setTranscriptGuest({ id: 'g1', secret: 's'.repeat(24) });
    transcripts.useRecorderDevices(speakingDevices());
    const state = await import('./liveCallState');
    state.publishCall(liveCall({ guest: true, call: call({ transcribing: true }) }));
    await vi.advanceTimersByTimeAsync(20_100);
    expect(store.sendCallAudio).not.toHaveBeenCalled();
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/api\/v1\/call-guests\/g1\/audio$/);
    expect(init.credentials).toBe('omit');
    expect(init.headers).toEqual({
      'content-type': 'application/octet-stream',
      'x-brondix-client': 'web',
      'x-guest-secret': 's'.repeat(24),
      'x-file-type': 'audio/webm',
      'x-seg-id': expect.any(String),
      'x-offset-ms': '0',
      'x-duration-ms': '20000',
    });
  });

  it('transcription turned off elsewhere stops the recorder after its current segment, which still uploads', async () => {
    const { state, store } = await recording();
    await vi.advanceTimersByTimeAsync(5_000);
    state.patchCall({ call: call({ transcribing: false }) });
    await vi.advanceTimersByTimeAsync(30_000);
    expect(store.sendCallAudio).toHaveBeenCalledTimes(1);
    expect(store.sendCallAudio.mock.calls[0][2].durationMs).toBe(5_100);
  });
});
