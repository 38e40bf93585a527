// The page's one video worker: probes a picked file, cuts its poster and, when the file does not play
// everywhere as it is, rewrites or re-encodes it into an H.264 MP4 with its index in front.
import {
  ALL_FORMATS,
  BlobSource,
  BufferTarget,
  CanvasSink,
  Conversion,
  Input,
  Mp4OutputFormat,
  Output,
  Quality,
  canEncodeAudio,
  canEncodeVideo,
  type InputVideoTrack,
} from 'mediabunny';
import {
  audioBps,
  chooseAudio,
  containerName,
  maxFps,
  meetsLimits,
  moovFirst,
  planOf,
  posterJpeg,
  posterSize,
  targetBitrate,
  targetSize,
  type VideoProbe,
} from './videoPlan';
import type { PrepMessage, WorkerMessage, WorkerResult } from './videoMessages';

interface WorkerScope {
  postMessage(message: WorkerMessage): void;
  onmessage: ((event: MessageEvent<PrepMessage>) => void) | null;
}

const scope = self as unknown as WorkerScope;

class PrepFailure extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

const cancelled = new Set<string>();
const running = new Map<string, Conversion>();

function post(message: WorkerMessage): void {
  scope.postMessage(message);
}

async function orNull<T>(work: () => Promise<T>): Promise<T | null> {
  try {
    return await work();
  } catch {
    return null;
  }
}

async function probeOf(input: Input, file: File, video: InputVideoTrack): Promise<VideoProbe & { audioBitrate: number | null }> {
  const audio = await input.getPrimaryAudioTrack();
  const format = await input.getFormat();
  const container = containerName(format.name);
  const stats = await orNull(() => video.computePacketStats(120));
  const audioStats = audio ? await orNull(() => audio.computePacketStats(200)) : null;
  const moov =
    container === 'mp4' || container === 'mov'
      ? await orNull(() => moovFirst(file.size, async (offset, length) => new Uint8Array(await file.slice(offset, offset + length).arrayBuffer())))
      : null;
  const fps = stats && Number.isFinite(stats.averagePacketRate) && stats.averagePacketRate > 0 ? stats.averagePacketRate : null;
  return {
    container,
    videoCodec: await orNull(() => video.getCodec()),
    audioCodec: audio ? await orNull(() => audio.getCodec()) : null,
    width: await video.getDisplayWidth(),
    height: await video.getDisplayHeight(),
    sizeBytes: file.size,
    durationSec: (await orNull(() => input.computeDuration())) ?? 0,
    fps,
    moovFirst: moov,
    audioBitrate: audioStats && Number.isFinite(audioStats.averageBitrate) ? audioStats.averageBitrate : null,
  };
}

async function posterOf(video: InputVideoTrack, probe: VideoProbe): Promise<Blob | null> {
  try {
    const size = posterSize(probe.width, probe.height);
    const sink = new CanvasSink(video, { width: size.width, height: size.height, fit: 'contain' });
    const first = await video.getFirstTimestamp();
    const frame = (await sink.getCanvas(first + Math.min(1, Math.max(0, probe.durationSec / 2)))) ?? (await sink.getCanvas(first));
    if (!frame) return null;
    const canvas = frame.canvas as OffscreenCanvas;
    return await posterJpeg((quality) => canvas.convertToBlob({ type: 'image/jpeg', quality }));
  } catch {
    return null;
  }
}

async function prepare(id: string, file: File): Promise<WorkerResult> {
  if (typeof VideoEncoder === 'undefined' || typeof VideoDecoder === 'undefined') {
    throw new PrepFailure('no_webcodecs', 'Este navegador no tiene WebCodecs');
  }
  const input = new Input({ source: new BlobSource(file), formats: ALL_FORMATS });
  try {
    const video = await input.getPrimaryVideoTrack();
    if (!video) throw new PrepFailure('no_video', 'El archivo no tiene pista de video');
    const probe = await probeOf(input, file, video);
    const plan = planOf(probe);
    const poster = await posterOf(video, probe);
    if (poster) post({ type: 'poster', id, poster });
    const durationMs = Math.round(probe.durationSec * 1000);
    const original: WorkerResult = { blob: file, plan: 'keep', compressed: false, poster, durationMs, width: probe.width, height: probe.height };
    if (plan === 'keep') return original;

    const target = targetSize(probe.width, probe.height);
    const bitrate = targetBitrate(target.width, target.height, probe.durationSec);
    let audioOptions: { codec?: 'aac' | 'opus'; quality?: Quality } = {};
    if (plan === 'transcode') {
      if (!(await canEncodeVideo('avc', { width: target.width, height: target.height, bitrate }))) {
        throw new PrepFailure('no_encoder', 'Este navegador no puede codificar H.264');
      }
      if (await input.getPrimaryAudioTrack()) {
        const choice = await chooseAudio({ codec: probe.audioCodec, averageBitrate: probe.audioBitrate }, (codec) => canEncodeAudio(codec, { quality: new Quality({ bitrate: audioBps }) }));
        if (!choice) throw new PrepFailure('no_encoder', 'Este navegador no puede codificar el audio');
        audioOptions = { codec: choice.codec, ...(choice.bitrate ? { quality: new Quality({ bitrate: choice.bitrate }) } : {}) };
      }
    }
    const buffer = new BufferTarget();
    const output = new Output({ format: new Mp4OutputFormat({ fastStart: 'in-memory' }), target: buffer });
    const conversion = await Conversion.init({
      input,
      output,
      tracks: 'primary',
      showWarnings: false,
      video:
        plan === 'transcode'
          ? {
              codec: 'avc',
              width: target.width,
              height: target.height,
              fit: 'contain',
              quality: new Quality({ bitrate, bitrateMode: 'variable' }),
              allowTransformationMetadata: false,
              ...(probe.fps !== null && probe.fps > maxFps + 1 ? { frameRate: maxFps } : {}),
            }
          : {},
      audio: audioOptions,
    });
    if (!conversion.isValid) throw new PrepFailure('invalid', 'No se puede convertir este video');
    running.set(id, conversion);
    if (cancelled.has(id)) throw new PrepFailure('canceled', 'Cancelado');
    conversion.onProgress = (p) => post({ type: 'progress', id, phase: 'compress', p });
    await conversion.execute();
    if (!buffer.buffer) throw new PrepFailure('failed', 'La compresión no produjo archivo');
    const made = new Blob([buffer.buffer], { type: 'video/mp4' });
    if (plan === 'transcode' && made.size >= file.size && meetsLimits(probe)) return original;
    const size = plan === 'transcode' ? target : { width: probe.width, height: probe.height };
    return { blob: made, plan, compressed: true, poster, durationMs, ...size };
  } finally {
    input.dispose();
  }
}

scope.onmessage = (event: MessageEvent<PrepMessage>) => {
  const message = event.data;
  if (message.type === 'cancel') {
    cancelled.add(message.id);
    void running.get(message.id)?.cancel();
    return;
  }
  const { id, file } = message;
  prepare(id, file).then(
    (result) => post({ type: 'done', id, result }),
    (error: unknown) => {
      const code = cancelled.has(id) ? 'canceled' : error instanceof PrepFailure ? error.code : 'failed';
      post({ type: 'error', id, code, message: code === 'canceled' ? 'Cancelado' : error instanceof Error ? error.message : String(error) });
    },
  ).finally(() => {
    cancelled.delete(id);
    running.delete(id);
  });
};
