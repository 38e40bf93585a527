// What a video element can tell about a file the page could not prepare: its duration, display size
// and a poster from about a second in.
import { posterMaxBytes, posterSide } from './videoPlan';

const PROBE_TIMEOUT_MS = 15_000;

export interface ElementProbe {
  durationMs: number;
  width: number;
  height: number;
  poster: Blob | null;
}

function drawPoster(video: HTMLVideoElement): Promise<Blob | null> {
  const scale = Math.min(1, posterSide / Math.max(video.videoWidth, video.videoHeight));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(2, Math.round(video.videoWidth * scale));
  canvas.height = Math.max(2, Math.round(video.videoHeight * scale));
  try {
    const context = canvas.getContext('2d');
    if (!context) return Promise.resolve(null);
    context.drawImage(video, 0, 0, canvas.width, canvas.height);
  } catch {
    return Promise.resolve(null);
  }
  return new Promise((resolve) => canvas.toBlob((jpeg) => resolve(jpeg && jpeg.size <= posterMaxBytes ? jpeg : null), 'image/jpeg', 0.75));
}

/** Fails with "timeout" when the element says nothing for 15 s, and "unreadable" when it cannot read the file. */
export function probeWithElement(file: Blob): Promise<ElementProbe> {
  const video = document.createElement('video');
  const url = URL.createObjectURL(file);
  let timer: ReturnType<typeof setTimeout> | undefined;
  const probe = new Promise<ElementProbe>((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('timeout')), PROBE_TIMEOUT_MS);
    video.onerror = () => reject(new Error('unreadable'));
    video.onloadedmetadata = () => {
      video.currentTime = Math.min(1, video.duration / 2);
    };
    video.onseeked = () => {
      const known = { durationMs: Math.round(video.duration * 1000), width: video.videoWidth, height: video.videoHeight };
      drawPoster(video).then((poster) => resolve({ ...known, poster }), () => resolve({ ...known, poster: null }));
    };
  });
  video.muted = true;
  video.preload = 'metadata';
  video.playsInline = true;
  video.src = url;
  return probe.finally(() => {
    clearTimeout(timer);
    URL.revokeObjectURL(url);
    video.removeAttribute('src');
    video.load();
  });
}
