import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { AssistantPanel } from './AssistantPanel';
import { assistantReleaseEvent } from './assistantRules';
import { speakReply } from './speech';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const data = { me: { id: 'me', name: 'Ana Restrepo' }, people: [], organizations: [], workspaces: [], conversations: [], features: {} } as unknown as Bootstrap;

/** A recorder that hands over one chunk of the set size when stopped. */
class FakeRecorder {
  static chunkBytes = 4000;
  static isTypeSupported = (type: string) => type === 'audio/webm;codecs=opus';
  static last: FakeRecorder | null = null;
  state: 'inactive' | 'recording' = 'inactive';
  timeslice = 0;
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor(readonly stream: MediaStream, readonly options: { mimeType?: string } = {}) {
    FakeRecorder.last = this;
  }
  get mimeType() {
    return this.options.mimeType ?? '';
  }
  start(timeslice: number) {
    this.state = 'recording';
    this.timeslice = timeslice;
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob([new Uint8Array(FakeRecorder.chunkBytes)]) });
    this.onstop?.();
  }
}

const track = { stop: vi.fn() };
let getUserMedia: ReturnType<typeof vi.fn>;
let requests: { path: string; headers?: HeadersInit; body?: unknown }[];
let transcription: () => unknown;
let root: Root | null = null;
const $ = (selector: string) => document.body.querySelector<HTMLElement>(selector);
const flush = () => act(async () => {
  for (let i = 0; i < 6; i++) await Promise.resolve();
});

async function openListening() {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<AssistantPanel userId="me" listenOnOpen onClose={() => undefined} />));
  const allow = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Permitir');
  await act(async () => allow?.dispatchEvent(new MouseEvent('click', { bubbles: true })));
  await flush();
}

const release = async () => {
  await act(async () => {
    window.dispatchEvent(new Event(assistantReleaseEvent));
  });
  await flush();
};
const stopButton = async () => {
  const stop = [...document.querySelectorAll('.qx-listening button')][0];
  await act(async () => stop?.dispatchEvent(new MouseEvent('click', { bubbles: true })));
  await flush();
};

beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data });
  FakeRecorder.chunkBytes = 4000;
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  getUserMedia = vi.fn(async () => ({ getTracks: () => [track] }));
  Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
  requests = [];
  transcription = () => ({ text: 'resume mis pendientes' });
  vi.spyOn(clientStore, 'request').mockImplementation(async (path: string, options = {}) => {
    requests.push({ path, headers: options.headers, body: options.body });
    if (path.startsWith('/assistant/transcribe')) return transcription();
    return { reply: 'Listo', actions: [] };
  });
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('voice input', () => {
  it('records audio only in 250 ms slices and posts the recording on release, then sends what was heard', async () => {
    await openListening();
    expect(getUserMedia).toHaveBeenCalledWith({ audio: true });
    expect(FakeRecorder.last?.timeslice).toBe(250);
    await release();
    expect(track.stop).toHaveBeenCalled();
    expect(requests[0].path).toBe('/assistant/transcribe?lang=es');
    expect(requests[0].headers).toEqual({ 'content-type': 'application/octet-stream', 'x-file-type': 'audio/webm;codecs=opus', 'x-ai-consent': '1' });
    expect((requests[0].body as Blob).size).toBe(4000);
    expect(requests[1].path).toBe('/assistant/turn');
  });

  it('stops by itself after 60 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await openListening();
    await act(async () => void vi.advanceTimersByTime(59_999));
    expect(requests).toEqual([]);
    await act(async () => void vi.advanceTimersByTime(1));
    await flush();
    expect(requests[0]?.path).toBe('/assistant/transcribe?lang=es');
  });

  it('drops a recording under 1500 bytes without a request', async () => {
    FakeRecorder.chunkBytes = 1499;
    await openListening();
    await release();
    expect(requests).toEqual([]);
    expect($('.qx-failure')).toBeNull();
  });

  it.each([
    ['an empty transcription', () => ({ text: '  ' }), 'No te escuché. Intenta de nuevo, un poco más cerca del micrófono.'],
    ['a 503', () => { throw new ApiError(503, 'unavailable', 'down'); }, 'La voz no está disponible ahora; escríbele a qx.'],
    ['another failure', () => { throw new ApiError(400, 'invalid_request', 'Audio inválido'); }, 'Audio inválido'],
  ])('%s reads as its own text', async (_, answer, shown) => {
    transcription = answer;
    await openListening();
    await stopButton();
    expect($('.qx-failure')?.textContent).toBe(shown);
    expect(requests.map((r) => r.path)).toEqual(['/assistant/transcribe?lang=es']);
  });

  it.each([
    ['NotAllowedError', 'Permite el micrófono para hablarle a qx (en el candado de la barra de direcciones).'],
    ['SecurityError', 'Permite el micrófono para hablarle a qx (en el candado de la barra de direcciones).'],
    ['NotFoundError', 'No encontré un micrófono.'],
  ])('a microphone refused with %s', async (name, shown) => {
    getUserMedia.mockRejectedValue(new DOMException('no', name));
    await openListening();
    expect($('.qx-failure')?.textContent).toBe(shown);
    expect($('.qx-listening')).toBeNull();
  });

  it('a microphone granted after closing goes back at once', async () => {
    let grant: (stream: unknown) => void = () => undefined;
    getUserMedia.mockImplementation(() => new Promise((done) => (grant = done)));
    await openListening();
    act(() => root?.unmount());
    root = null;
    track.stop.mockClear();
    await act(async () => grant({ getTracks: () => [track] }));
    expect(track.stop).toHaveBeenCalled();
    expect(requests).toEqual([]);
  });
});

describe('speakReply', () => {
  let log: { op: string; text?: string; lang?: string }[];
  beforeEach(() => {
    log = [];
    vi.stubGlobal('SpeechSynthesisUtterance', class {
      lang = '';
      voice: unknown = null;
      constructor(readonly text: string) {}
    });
    Object.defineProperty(window, 'speechSynthesis', {
      configurable: true,
      value: {
        cancel: () => log.push({ op: 'cancel' }),
        speak: (u: { text: string; lang: string }) => log.push({ op: 'speak', text: u.text, lang: u.lang }),
        getVoices: () => [],
      },
    });
  });

  it.each([
    ['es', 'es-CO'],
    ['en', 'en-US'],
  ] as const)('in %s it says qx as a word, in %s, after cancelling what was spoken', (language, lang) => {
    setLanguage(language);
    speakReply('qx dice hola, QX.');
    expect(log).toEqual([{ op: 'cancel' }, { op: 'speak', text: 'cuequis dice hola, cuequis.', lang }]);
  });
});
