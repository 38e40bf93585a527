// The drawn video that video picture-in-picture plays when no tile has a picture: who is in the
// call, who speaks, and how long it has run.
import { cutCodeUnits } from '../core/helpers';

export const PIP_WIDTH = 640;
export const PIP_HEIGHT = 360;
const REDRAW_MS = 500;
const FRAMES_PER_SECOND = 4;
const MAX_PEOPLE = 6;

export interface PipFrame {
  elapsed: string;
  muted: boolean;
  people: { name: string; speaking: boolean }[];
}

/** Centres of the people's circles: evenly spaced, gaps between and at both ends alike. */
export function pipCircleCentres(count: number): number[] {
  const n = Math.min(count, MAX_PEOPLE);
  const gap = (PIP_WIDTH - n * 88) / (n + 1);
  return Array.from({ length: n }, (_, i) => gap * (i + 1) + 88 * i + 44);
}

export function drawPipFrame(ctx: CanvasRenderingContext2D, frame: PipFrame): void {
  ctx.fillStyle = '#151412';
  ctx.fillRect(0, 0, PIP_WIDTH, PIP_HEIGHT);
  ctx.textBaseline = 'top';
  ctx.textAlign = 'left';
  ctx.font = 'bold 22px sans-serif';
  ctx.fillStyle = '#f4f1ea';
  ctx.fillText('tolmur', 20, 18);
  ctx.textAlign = 'right';
  ctx.font = '18px sans-serif';
  ctx.fillStyle = '#b9b2a6';
  ctx.fillText(frame.elapsed + (frame.muted ? '  ·  🔇' : ''), PIP_WIDTH - 20, 20);
  const centres = pipCircleCentres(frame.people.length);
  const cy = PIP_HEIGHT / 2;
  centres.forEach((cx, i) => {
    const person = frame.people[i]!;
    if (person.speaking) {
      ctx.beginPath();
      ctx.arc(cx, cy, 50, 0, Math.PI * 2);
      ctx.fillStyle = '#3fbf6a';
      ctx.fill();
    }
    ctx.beginPath();
    ctx.arc(cx, cy, 44, 0, Math.PI * 2);
    ctx.fillStyle = '#3a3632';
    ctx.fill();
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.font = 'bold 26px sans-serif';
    ctx.fillStyle = '#ffffff';
    ctx.fillText((Array.from(person.name)[0] ?? '·').toUpperCase(), cx, cy);
    ctx.textBaseline = 'top';
    ctx.font = '16px sans-serif';
    ctx.fillStyle = '#e8e3d9';
    ctx.fillText(cutCodeUnits(person.name, 12), cx, cy + 60);
  });
}

export interface PipCanvasVideo {
  video: HTMLVideoElement;
  canvas: HTMLCanvasElement;
  stop(): void;
}

/** A muted, invisible 1 x 1 px video added to the page, playing the canvas redrawn every 500 ms. */
export function pipCanvasVideo(read: () => PipFrame): PipCanvasVideo {
  const canvas = document.createElement('canvas');
  canvas.width = PIP_WIDTH;
  canvas.height = PIP_HEIGHT;
  const ctx = canvas.getContext('2d')!;
  const draw = () => drawPipFrame(ctx, read());
  draw();
  const timer = setInterval(draw, REDRAW_MS);
  const stream = canvas.captureStream(FRAMES_PER_SECOND);
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;
  video.className = 'call-pip-canvas';
  video.style.cssText = 'position:fixed;width:1px;height:1px;opacity:0;pointer-events:none;left:0;bottom:0';
  video.srcObject = stream;
  document.body.append(video);
  return {
    video,
    canvas,
    stop() {
      clearInterval(timer);
      for (const track of stream.getTracks()) track.stop();
      video.srcObject = null;
      video.remove();
    },
  };
}
