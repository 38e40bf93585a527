import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { VoiceRecorder } from './VoiceRecorder';

const toasts = vi.hoisted(() => [] as string[]);
vi.mock('../../frame/overlays', async (original) => ({
  ...(await original<typeof import('../../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

/** A microphone stream whose tracks say whether they were stopped. */
function fakeStream() {
  const track = { stopped: false, stop() {
    this.stopped = true;
  } };
  return { track, stream: { getTracks: () => [track] } as unknown as MediaStream };
}

class FakeRecorder {
  static isTypeSupported = (type: string) => type === 'audio/webm;codecs=opus';
  state: 'inactive' | 'recording' = 'inactive';
  mimeType = 'audio/webm;codecs=opus';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  private listeners: Array<() => void> = [];
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob(['x'], { type: this.mimeType }) });
    for (const listener of this.listeners) listener();
  }
  addEventListener(_type: string, listener: () => void) {
    this.listeners.push(listener);
  }
}

class FakeAudioContext {
  createAnalyser() {
    return { fftSize: 0, getByteTimeDomainData: (bytes: Uint8Array) => bytes.fill(160) };
  }
  createMediaStreamSource() {
    return { connect: () => undefined };
  }
  close() {
    return Promise.resolve();
  }
}

let shown: Shown | null = null;
let grant: ((stream: MediaStream) => void) | null = null;

beforeEach(() => {
  setLanguage('es');
  toasts.length = 0;
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  vi.stubGlobal('AudioContext', FakeAudioContext);
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { getUserMedia: () => new Promise<MediaStream>((resolve) => (grant = resolve)) },
  });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const button = () => shown!.$('.voice-mic')!;
const pointer = (type: string, at = { x: 100, y: 100 }) =>
  act(async () => {
    button().dispatchEvent(new PointerEvent(type, { bubbles: true, pointerType: 'mouse', button: 0, pointerId: 1, clientX: at.x, clientY: at.y }));
  });
const state = () => shown!.$('.voice-recorder')!.className;

describe('voice recorder', () => {
  it('stops a stream granted after the button was let go, and records nothing', async () => {
    shown = await show('/', <VoiceRecorder conversationId="c1" onSent={() => undefined} />);
    await pointer('pointerdown');
    expect(button().textContent).toBe('…');
    await pointer('pointerup');
    expect(toasts).toEqual(['Mantén pulsado para grabar']);
    const { track, stream } = fakeStream();
    await act(async () => grant!(stream));
    expect(track.stopped).toBe(true);
    expect(shown.$('.voice-recorder')!.className).toContain('is-idle');
    expect(document.querySelector('.modal')).toBeNull();
  });

  it('stops by itself at 15 minutes and asks for the AI choice with what it recorded', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout', 'Date'] });
    shown = await show('/', <VoiceRecorder conversationId="c1" onSent={() => undefined} />);
    await pointer('pointerdown');
    const { track, stream } = fakeStream();
    await act(async () => grant!(stream));
    expect(shown.$('.voice-recorder')!.className).toContain('is-holding');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(899_900);
    });
    expect(toasts).toEqual([]);
    expect(shown.$('.voice-elapsed')!.textContent).toBe('15:00');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(100);
    });
    expect(toasts).toEqual(['Máximo 15 minutos por nota.']);
    expect(track.stopped).toBe(true);
    expect(document.querySelector('.modal')?.getAttribute('aria-label')).toBe('IA para esta nota de voz');
  });

  it.each([
    [
      'sliding up while holding',
      async () => {
        await pointer('pointerdown');
        await act(async () => grant!(fakeStream().stream));
        await pointer('pointermove', { x: 100, y: 30 });
        await pointer('pointerup', { x: 100, y: 30 });
      },
    ],
    [
      'a click that no pointer made',
      async () => {
        await shown!.press(button());
        await act(async () => grant!(fakeStream().stream));
      },
    ],
  ])('locks the recording after %s, and its send button finishes it', async (_name, start) => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    shown = await show('/', <VoiceRecorder conversationId="c1" onSent={() => undefined} />);
    await start();
    expect(state()).toContain('is-locked');
    expect(button().hasAttribute('disabled')).toBe(true);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1500);
    });
    await shown.press(shown.$('.voice-send'));
    expect(document.querySelector('.modal')?.getAttribute('aria-label')).toBe('IA para esta nota de voz');
  });
});
