// One-time celebrations of task cards: a burst of confetti for a task done, a sad face for one missed.
import { motionAllowed } from '../../frame/motion';

const FX_PREFIX = 'brondix:fx:';
const usedThisPage = new Set<string>();

/** True only the first time a key is asked in this browser profile (and once per page whatever the storage does). */
export function firstTimeOnly(storage: Pick<Storage, 'getItem' | 'setItem'>, key: string): boolean {
  const full = FX_PREFIX + key;
  if (usedThisPage.has(full)) return false;
  usedThisPage.add(full);
  try {
    if (storage.getItem(full) !== null) return false;
  } catch {
    // An unreadable storage counts as not holding the key.
  }
  try {
    storage.setItem(full, '1');
  } catch {
    // A full or refused storage only means the effect may show again in another tab.
  }
  return true;
}

const COLOURS = ['#f2b233', '#e8505b', '#3aa675', '#4a7bd8', '#9b59d0', '#f07f3c'];
const PIECES = 110;
const FADE_FROM_MS = 720;
const CONFETTI_MS = 1200;

interface Piece {
  x: number;
  y: number;
  vx: number;
  vy: number;
  angle: number;
  spin: number;
  w: number;
  h: number;
  colour: string;
}

export function confettiBurst(origin?: { x: number; y: number }): boolean {
  if (typeof document === 'undefined' || !motionAllowed()) return false;
  const canvas = document.createElement('canvas');
  canvas.className = 'fx-canvas';
  canvas.setAttribute('aria-hidden', 'true');
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  canvas.width = window.innerWidth * ratio;
  canvas.height = window.innerHeight * ratio;
  document.body.append(canvas);
  const start = origin ?? { x: window.innerWidth / 2, y: window.innerHeight * 0.6 };
  const pieces: Piece[] = Array.from({ length: PIECES }, () => {
    const direction = -Math.PI / 2 + (Math.random() - 0.5) * 1.6;
    const speed = 7 + Math.random() * 8;
    return {
      x: start.x, y: start.y, vx: Math.cos(direction) * speed, vy: Math.sin(direction) * speed, angle: Math.random() * Math.PI,
      spin: (Math.random() - 0.5) * 0.4, w: 6 + Math.random() * 5, h: 3 + Math.random() * 4, colour: COLOURS[Math.floor(Math.random() * COLOURS.length)],
    };
  });
  const context = canvas.getContext('2d');
  const began = performance.now();
  const frame = (now: number) => {
    const elapsed = now - began;
    if (elapsed >= CONFETTI_MS || !context) {
      canvas.remove();
      return;
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, window.innerWidth, window.innerHeight);
    context.globalAlpha = elapsed < FADE_FROM_MS ? 1 : 1 - (elapsed - FADE_FROM_MS) / (CONFETTI_MS - FADE_FROM_MS);
    for (const p of pieces) {
      p.vy += 0.35;
      p.vx *= 0.99;
      p.x += p.vx;
      p.y += p.vy;
      p.angle += p.spin;
      context.save();
      context.translate(p.x, p.y);
      context.rotate(p.angle);
      context.fillStyle = p.colour;
      context.fillRect(-p.w / 2, -p.h / 2, p.w, p.h);
      context.restore();
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return true;
}

export function sadEffect(origin?: { x: number; y: number }): boolean {
  if (typeof document === 'undefined' || !motionAllowed()) return false;
  const face = document.createElement('div');
  face.className = 'fx-sad';
  face.setAttribute('aria-hidden', 'true');
  face.textContent = '😢';
  const at = origin ?? { x: window.innerWidth / 2, y: window.innerHeight / 2 };
  face.style.left = `${at.x}px`;
  face.style.top = `${at.y}px`;
  document.body.append(face);
  setTimeout(() => face.remove(), 1400);
  return true;
}
