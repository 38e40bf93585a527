import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeAudio } from './testAudio';

// Each test loads the module afresh: the page's audio context and last sound time are module state.
async function freshAudio(state: AudioContextState = 'suspended') {
  vi.resetModules();
  const fake = installFakeAudio(state);
  const audio = await import('./audio');
  const setting = await import('./soundSetting');
  return { ...fake, audio, setting };
}

beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse('2026-09-29T15:00:00Z') });
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('message sounds', () => {
  it('plays nothing before a gesture, and nothing later for that message', async () => {
    const { audio, played } = await freshAudio();
    expect(audio.playMessageSound(null)).toBe(false);
    audio.installAudioUnlock();
    window.dispatchEvent(new Event('pointerdown'));
    await Promise.resolve();
    expect(played).toEqual([]);
    expect(audio.playMessageSound(null)).toBe(true);
    expect(played.map((t) => t.frequency)).toEqual([659.3, 987.8]);
  });

  it('keeps 1500 ms between sounds: 1 s later nothing, 1.6 s after the first again', async () => {
    const { audio, played } = await freshAudio('running');
    audio.unlockAudio();
    expect(audio.playMessageSound('gota')).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(audio.playMessageSound('gota')).toBe(false);
    vi.advanceTimersByTime(600);
    expect(audio.playMessageSound('gota')).toBe(true);
    expect(played).toHaveLength(4);
  });

  it('plays a mention a fifth higher, "none" never, and an unknown name as pop', async () => {
    const { audio, played } = await freshAudio('running');
    audio.unlockAudio();
    expect(audio.playMessageSound('none', false, true)).toBe(false);
    audio.playMessageSound('tambor', true);
    expect(played.map((t) => t.frequency)).toEqual([270, 180]);
    vi.advanceTimersByTime(2000);
    audio.playMessageSound('no-such-sound');
    expect(played.slice(2).map((t) => t.frequency)).toEqual([659.3, 987.8]);
  });

  it('is silent with the setting off unless forced; switching on plays the test tone', async () => {
    const { audio, setting, played } = await freshAudio('running');
    audio.unlockAudio();
    localStorage.setItem('tolmur:sound', '0');
    expect(setting.isSoundOn()).toBe(false);
    expect(audio.playMessageSound(null)).toBe(false);
    expect(audio.playMessageSound('cristal', false, true)).toBe(true);
    const seen: boolean[] = [];
    setting.subscribeSoundOn((on) => seen.push(on));
    vi.advanceTimersByTime(2000);
    audio.setSoundOn(true);
    expect(seen).toEqual([true]);
    expect(localStorage.getItem('tolmur:sound')).toBe('1');
    expect(played.slice(2).map((t) => t.frequency)).toEqual([659.3, 987.8]);
  });

  it('a forced preview unlocks and resumes a suspended context', async () => {
    const { audio, played, contexts } = await freshAudio('suspended');
    expect(audio.playMessageSound('spark', false, true)).toBe(true);
    await vi.waitFor(() => expect(played).toHaveLength(2));
    expect(contexts[0]!.state).toBe('running');
  });
});

describe('ringtones', () => {
  it('ring every 2200 ms until stopped, whatever the sound setting and spacing', async () => {
    const { audio, played } = await freshAudio('running');
    audio.unlockAudio();
    localStorage.setItem('tolmur:sound', '0');
    audio.startRingtone('suave');
    expect(played).toHaveLength(3);
    vi.advanceTimersByTime(2200);
    expect(played).toHaveLength(6);
    audio.stopRingtone();
    vi.advanceTimersByTime(10_000);
    expect(played).toHaveLength(6);
    audio.startRingtone(null);
    expect(played.slice(6).map((t) => t.frequency)).toEqual([440, 480, 440, 480]);
    audio.stopRingtone();
  });
});
