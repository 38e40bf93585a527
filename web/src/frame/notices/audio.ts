// One Web Audio context for the page, unlocked by the first user gesture; browsers keep a context
// made before any gesture suspended, so unforced sounds wait for that gesture.
import { isSoundOn, saveSoundOn } from './soundSetting';
import { messageSoundTones, ringtoneTones, type Tone } from './tones';

const MESSAGE_SPACING_MS = 1500;
const RING_EVERY_MS = 2200;

let audioContext: AudioContext | null = null;
let lastSoundAt = -Infinity;
let ringTimer: ReturnType<typeof setInterval> | null = null;

type AudioContextClass = typeof AudioContext;

function contextClass(): AudioContextClass | null {
  const win = window as unknown as { AudioContext?: AudioContextClass; webkitAudioContext?: AudioContextClass };
  return win.AudioContext ?? win.webkitAudioContext ?? null;
}

export function unlockAudio(): void {
  try {
    if (!audioContext) {
      const Context = contextClass();
      if (!Context) return;
      audioContext = new Context();
    }
    if (audioContext.state === 'suspended') audioContext.resume().catch(() => undefined);
  } catch {
    audioContext = null;
  }
}

export function installAudioUnlock(): void {
  const options = { capture: true, passive: true };
  window.addEventListener('pointerdown', unlockAudio, options);
  window.addEventListener('keydown', unlockAudio, options);
}

export function playTones(context: AudioContext, tones: readonly Tone[], pitch = 1): void {
  try {
    const base = context.currentTime + 0.005;
    for (const [frequency, start, duration, wave, peak] of tones) {
      const at = base + start;
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = wave;
      oscillator.frequency.setValueAtTime(frequency * pitch, at);
      gain.gain.setValueAtTime(0.0001, at);
      gain.gain.exponentialRampToValueAtTime(peak, at + 0.012);
      gain.gain.exponentialRampToValueAtTime(0.0001, at + duration);
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.onended = () => {
        oscillator.disconnect();
        gain.disconnect();
      };
      oscillator.start(at);
      oscillator.stop(at + duration + 0.03);
    }
  } catch {
    // A sound that cannot be made is simply not heard.
  }
}

/** Runs the play step on a running context; true when it ran now or will run once resumed. */
function withRunningAudio(force: boolean, play: (context: AudioContext) => void): boolean {
  if (force) unlockAudio();
  const context = audioContext;
  if (!context) return false;
  if (context.state === 'running') {
    play(context);
    return true;
  }
  if (context.state === 'suspended' && force) {
    context.resume().then(() => play(context), () => undefined);
    return true;
  }
  return false;
}

export function playMessageSound(name: string | null | undefined, mentioned = false, force = false): boolean {
  const sound = name || 'pop';
  if (sound === 'none') return false;
  if (!force && !isSoundOn()) return false;
  if (!force && Date.now() - lastSoundAt < MESSAGE_SPACING_MS) return false;
  const tones = messageSoundTones[sound] ?? messageSoundTones.pop!;
  const started = withRunningAudio(force, (context) => playTones(context, tones, mentioned ? 1.5 : 1));
  if (started) lastSoundAt = Date.now();
  return started;
}

/** The two tones of the default sound, played when sounds are switched on. */
export function playTestTone(): void {
  if (withRunningAudio(true, (context) => playTones(context, messageSoundTones.pop!))) lastSoundAt = Date.now();
}

/** The message-sound switch as the user turns it: switching on plays the test tone. */
export function setSoundOn(on: boolean): void {
  saveSoundOn(on);
  if (on) playTestTone();
}

function ringtoneOf(name: string | null | undefined): readonly Tone[] {
  return (name && ringtoneTones[name]) || ringtoneTones.clasico!;
}

export function startRingtone(name: string | null | undefined): void {
  stopRingtone();
  const tones = ringtoneOf(name);
  const ring = () => void withRunningAudio(false, (context) => playTones(context, tones));
  ring();
  ringTimer = setInterval(ring, RING_EVERY_MS);
}

export function stopRingtone(): void {
  if (ringTimer !== null) clearInterval(ringTimer);
  ringTimer = null;
}

export function previewRingtone(name: string | null | undefined): void {
  withRunningAudio(true, (context) => playTones(context, ringtoneOf(name)));
}
