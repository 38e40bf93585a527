// Video preparation before upload, page side: the work goes to one shared module worker; where the
// browser cannot do it, the original goes up with what a video element can tell about it.
import { shellBridge } from '../core/shellBridge';
import type { WorkerMessage, WorkerResult } from './video/videoMessages';
import { probeWithElement } from './video/videoProbe';
import { mp4FileName, uploadLimitBytes, type Plan } from './video/videoPlan';

export interface VideoPrepResult {
  blob: Blob;
  name: string;
  /** "original" when the browser could not prepare the file. */
  plan: Plan | 'original';
  compressed: boolean;
  poster: Blob | null;
  durationMs: number;
  width: number;
  height: number;
}

export class VideoPrepError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

const canceled = () => new VideoPrepError('canceled', 'Cancelado');

interface Pending {
  resolve: (result: WorkerResult) => void;
  reject: (error: unknown) => void;
  onProgress: (fraction: number) => void;
  onPoster: (poster: Blob) => void;
}

let worker: Worker | null = null;
let counter = 0;
const pending = new Map<string, Pending>();

/** Inside the desktop shell the web view's encoder is not to be trusted, so the worker never starts there. */
function canPrepare(): boolean {
  return typeof Worker !== 'undefined' && typeof VideoEncoder !== 'undefined' && !shellBridge();
}

function onWorkerMessage(event: MessageEvent<WorkerMessage>): void {
  const message = event.data;
  const request = pending.get(message.id);
  if (!request) return;
  if (message.type === 'progress') request.onProgress(message.p ?? 0);
  else if (message.type === 'poster') {
    if (message.poster) request.onPoster(message.poster);
  } else {
    pending.delete(message.id);
    if (message.type === 'done') request.resolve(message.result);
    else request.reject(new VideoPrepError(message.code, message.message));
  }
}

/** A crashed worker fails everything it held; the next request starts a new one. */
function onWorkerCrash(crashed: Worker): void {
  crashed.terminate();
  if (worker === crashed) worker = null;
  const failed = [...pending.values()];
  pending.clear();
  for (const request of failed) request.reject(new VideoPrepError('worker', 'El proceso de video se detuvo'));
}

function sharedWorker(): Worker {
  if (worker) return worker;
  const started = new Worker(new URL('./video/videoWorker.ts', import.meta.url), { type: 'module', name: 'tolmur-video' });
  started.onmessage = onWorkerMessage;
  started.onerror = () => onWorkerCrash(started);
  started.onmessageerror = () => onWorkerCrash(started);
  worker = started;
  return started;
}

function viaWorker(file: File, onProgress: (fraction: number) => void, signal: AbortSignal, onPoster: (poster: Blob) => void): Promise<WorkerResult> {
  const target = sharedWorker();
  counter += 1;
  const id = `v${counter}`;
  return new Promise<WorkerResult>((resolve, reject) => {
    const onAbort = () => target.postMessage({ type: 'cancel', id });
    signal.addEventListener('abort', onAbort, { once: true });
    const settle = () => signal.removeEventListener('abort', onAbort);
    pending.set(id, {
      resolve: (result) => {
        settle();
        resolve(result);
      },
      reject: (error) => {
        settle();
        reject(error);
      },
      onProgress,
      onPoster,
    });
    target.postMessage({ type: 'prepare', id, file });
  });
}

function codeOf(error: unknown): string {
  return error instanceof VideoPrepError ? error.code : '';
}

export async function prepareVideo(
  file: File,
  onProgress: (fraction: number) => void,
  signal: AbortSignal,
  onPoster: (poster: Blob) => void,
): Promise<VideoPrepResult> {
  if (signal.aborted) throw canceled();
  let result: WorkerResult | null = null;
  if (canPrepare()) {
    try {
      result = await viaWorker(file, onProgress, signal, onPoster);
    } catch (error) {
      if (signal.aborted || codeOf(error) === 'canceled' || (error instanceof DOMException && error.name === 'AbortError')) throw canceled();
      console.warn('[video] sin compresión, se sube el original:', codeOf(error) || error);
    }
  }
  if (signal.aborted) throw canceled();
  if (result) {
    const name = result.compressed ? mp4FileName(file.name) : file.name || 'video.mp4';
    if (result.blob.size > uploadLimitBytes) throw new VideoPrepError('too_big', name);
    return { ...result, name };
  }
  if (file.size > uploadLimitBytes) throw new VideoPrepError('too_big', file.name);
  const probe = await probeWithElement(file).catch(() => null);
  return {
    blob: file,
    name: file.name || 'video.mp4',
    plan: 'original',
    compressed: false,
    poster: probe?.poster ?? null,
    durationMs: probe?.durationMs ?? 0,
    width: probe?.width ?? 0,
    height: probe?.height ?? 0,
  };
}
