import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PrepMessage, WorkerMessage } from './video/videoMessages';

/** A stand-in of the video worker: the test answers its messages. */
class FakeWorker {
  static started: FakeWorker[] = [];
  posted: PrepMessage[] = [];
  terminated = false;
  onmessage: ((event: MessageEvent<WorkerMessage>) => void) | null = null;
  onerror: (() => void) | null = null;
  onmessageerror: (() => void) | null = null;
  constructor(
    readonly url: URL,
    readonly options: WorkerOptions,
  ) {
    FakeWorker.started.push(this);
  }
  postMessage(message: PrepMessage) {
    this.posted.push(message);
  }
  terminate() {
    this.terminated = true;
  }
  answer(message: WorkerMessage) {
    this.onmessage?.({ data: message } as MessageEvent<WorkerMessage>);
  }
}

const video = (name = 'clip.webm', size = 1000) => new File([new Uint8Array(size)], name, { type: 'video/webm' });
const result = { blob: new Blob(['mp4'], { type: 'video/mp4' }), plan: 'transcode' as const, compressed: true, poster: null, durationMs: 2000, width: 640, height: 360 };

let prepare: typeof import('./prepareVideo');
beforeEach(async () => {
  vi.resetModules();
  FakeWorker.started = [];
  vi.stubGlobal('Worker', FakeWorker);
  vi.stubGlobal('VideoEncoder', class {});
  prepare = await import('./prepareVideo');
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('prepareVideo through the worker', () => {
  it('starts one named module worker, numbers the requests and routes progress, poster and result by id', async () => {
    const progress: number[] = [];
    const posters: Blob[] = [];
    const first = prepare.prepareVideo(video(), (p) => progress.push(p), new AbortController().signal, (p) => posters.push(p));
    const second = prepare.prepareVideo(video('b.mov'), () => undefined, new AbortController().signal, () => undefined);
    expect(FakeWorker.started).toHaveLength(1);
    const worker = FakeWorker.started[0]!;
    expect(worker.options).toEqual({ type: 'module', name: 'tolmur-video' });
    expect(worker.posted.map((m) => [m.type, m.id])).toEqual([
      ['prepare', 'v1'],
      ['prepare', 'v2'],
    ]);
    const poster = new Blob(['jpeg']);
    worker.answer({ type: 'progress', id: 'v1', phase: 'compress', p: 0.5 });
    worker.answer({ type: 'progress', id: 'v1', phase: 'compress' });
    worker.answer({ type: 'poster', id: 'v1', poster });
    worker.answer({ type: 'done', id: 'v1', result });
    worker.answer({ type: 'done', id: 'v2', result: { ...result, blob: new Blob(['same']), plan: 'keep', compressed: false } });
    expect(await first).toMatchObject({ name: 'clip.mp4', plan: 'transcode', compressed: true, width: 640 });
    expect((await second).name).toBe('b.mov');
    expect(progress).toEqual([0.5, 0]);
    expect(posters).toEqual([poster]);
  });

  it('asks the worker to cancel and fails as cancelled when the signal aborts', async () => {
    const controller = new AbortController();
    const running = prepare.prepareVideo(video(), () => undefined, controller.signal, () => undefined);
    controller.abort();
    const worker = FakeWorker.started[0]!;
    expect(worker.posted.at(-1)).toEqual({ type: 'cancel', id: 'v1' });
    worker.answer({ type: 'error', id: 'v1', code: 'canceled', message: 'Cancelado' });
    await expect(running).rejects.toMatchObject({ code: 'canceled' });
  });

  it('refuses a prepared file over 150 MiB', async () => {
    const running = prepare.prepareVideo(video(), () => undefined, new AbortController().signal, () => undefined);
    FakeWorker.started[0]!.answer({ type: 'done', id: 'v1', result: { ...result, blob: { size: 157_286_401 } as Blob } });
    await expect(running).rejects.toMatchObject({ code: 'too_big' });
  });

  it('sends the original with a warning when the worker crashes, and starts a new worker next time', async () => {
    vi.useFakeTimers();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const file = video();
    const running = prepare.prepareVideo(file, () => undefined, new AbortController().signal, () => undefined);
    const crashed = FakeWorker.started[0]!;
    crashed.onerror?.();
    // The original's video element never loads here; its probe gives up after 15 s.
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await running).toMatchObject({ blob: file, name: 'clip.webm', plan: 'original', compressed: false, poster: null, durationMs: 0 });
    expect(crashed.terminated).toBe(true);
    expect(warn).toHaveBeenCalledWith('[video] sin compresión, se sube el original:', 'worker');
    void prepare.prepareVideo(video(), () => undefined, new AbortController().signal, () => undefined);
    expect(FakeWorker.started).toHaveLength(2);
    expect(FakeWorker.started[1]!.posted[0]).toMatchObject({ type: 'prepare', id: 'v2' });
  });
});

describe('prepareVideo without a video encoder', () => {
  it('uploads the original without a warning, and refuses one over 150 MiB', async () => {
    vi.stubGlobal('VideoEncoder', undefined);
    vi.useFakeTimers();
    const warn = vi.spyOn(console, 'warn');
    const running = prepare.prepareVideo(video('', 10), () => undefined, new AbortController().signal, () => undefined);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await running).toMatchObject({ name: 'video.mp4', plan: 'original' });
    expect(FakeWorker.started).toHaveLength(0);
    expect(warn).not.toHaveBeenCalled();
    const huge = { name: 'big.mp4', size: 157_286_401 } as File;
    await expect(prepare.prepareVideo(huge, () => undefined, new AbortController().signal, () => undefined)).rejects.toMatchObject({ code: 'too_big' });
  });

  it('never starts the worker inside the desktop shell', async () => {
    const { installShellStandIn } = await import('../core/testing/shellStandIn');
    installShellStandIn(window);
    vi.useFakeTimers();
    const running = prepare.prepareVideo(video(), () => undefined, new AbortController().signal, () => undefined);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await running).toMatchObject({ plan: 'original' });
    expect(FakeWorker.started).toHaveLength(0);
    delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
  });

  it('fails as cancelled at once when the signal is already aborted', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(prepare.prepareVideo(video(), () => undefined, controller.signal, () => undefined)).rejects.toMatchObject({ code: 'canceled' });
    expect(FakeWorker.started).toHaveLength(0);
  });
});
