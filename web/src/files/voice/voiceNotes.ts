// The rules of voice notes that need no microphone or speaker: the recording format, the level of a
// sample, the waveform sent with a note, its file name, and which notes the user has heard.
import { readStored, stringList, writeStored } from '../../frame/kit';

/** In order of preference; the first the browser can record wins. */
export const voiceRecorderMimeTypes = ['audio/webm;codecs=opus', 'audio/mp4', 'audio/webm', 'audio/ogg;codecs=opus'] as const;

export const MAX_NOTE_MS = 900_000;
export const MIN_NOTE_MS = 700;
export const WAVEFORM_BARS = 48;
export const METER_BARS = 32;
export const HEARD_KEY = 'brondix:heard';
export const MAX_HEARD = 2000;

/** The recording format, or undefined to let the browser choose. */
export function chooseMimeType(canRecord: (type: string) => boolean): string | undefined {
  return voiceRecorderMimeTypes.find((type) => canRecord(type));
}

/** The loudness of one analyser read: the root mean square of the centred bytes. */
export function levelOf(bytes: Uint8Array): number {
  if (bytes.length === 0) return 0;
  let sum = 0;
  for (const byte of bytes) {
    const centred = (byte - 128) / 128;
    sum += centred * centred;
  }
  return Math.sqrt(sum / bytes.length);
}

/** The live meter's bar height in percent. */
export function meterHeight(level: number): number {
  return Math.min(100, Math.max(8, level * 300));
}

/** The levels folded into `bars` peaks, scaled so that the loudest is 1, with two decimals. */
export function downsampleWaveform(levels: readonly number[], bars = WAVEFORM_BARS): number[] {
  if (levels.length === 0) return [];
  const step = levels.length / bars;
  const peaks = Array.from({ length: bars }, (_, i) => {
    const from = Math.floor(i * step);
    const to = Math.max(from + 1, Math.floor((i + 1) * step));
    let peak = 0;
    for (let j = from; j < to && j < levels.length; j += 1) peak = Math.max(peak, levels[j]!);
    return peak;
  });
  const top = Math.max(0.000001, ...peaks);
  return peaks.map((peak) => Math.round((peak / top) * 100) / 100);
}

export function voiceFileName(type: string): string {
  const lower = type.toLowerCase();
  return `nota-de-voz.${lower.includes('mp4') ? 'm4a' : lower.includes('ogg') ? 'ogg' : 'webm'}`;
}

/** The bars of a note: its waveform, or a fixed gentle pattern when it came without one. */
export function playerBars(waveform: readonly number[] | null | undefined): number[] {
  if (waveform?.length) return [...waveform];
  return Array.from({ length: 32 }, (_, i) => 0.3 + 0.25 * Math.abs(Math.sin(i * 1.7)));
}

export function readHeard(): string[] {
  return stringList(readStored(HEARD_KEY));
}

export function isHeard(id: string): boolean {
  return readHeard().includes(id);
}

/** Adds a note to the heard list; one already there keeps its place. */
export function markHeard(id: string): void {
  const heard = readHeard();
  if (heard.includes(id)) return;
  writeStored(HEARD_KEY, [...heard, id].slice(-MAX_HEARD));
}

export const PLAYER_SPEEDS = [1, 1.5, 2] as const;

export function nextSpeed(speed: number): number {
  const at = PLAYER_SPEEDS.indexOf(speed as (typeof PLAYER_SPEEDS)[number]);
  return PLAYER_SPEEDS[(at + 1) % PLAYER_SPEEDS.length]!;
}
