// A Web Audio stand-in for unit tests: records every oscillator started and its frequency.
export interface PlayedTone {
  frequency: number;
  wave: string;
}

export function installFakeAudio(initialState: AudioContextState = 'suspended') {
  const played: PlayedTone[] = [];
  const contexts: FakeContext[] = [];
  class FakeContext {
    state: AudioContextState = initialState;
    currentTime = 0;
    destination = {};
    constructor() {
      contexts.push(this);
    }
    resume() {
      this.state = 'running';
      return Promise.resolve();
    }
    createGain() {
      const param = { setValueAtTime() {}, exponentialRampToValueAtTime() {} };
      return { gain: param, connect() {}, disconnect() {} };
    }
    createOscillator() {
      const tone = { frequency: 0, wave: 'sine' };
      const osc = {
        set type(w: string) {
          tone.wave = w;
        },
        frequency: { setValueAtTime: (f: number) => (tone.frequency = f) },
        connect() {},
        disconnect() {},
        onended: null as null | (() => void),
        start: () => played.push(tone),
        stop() {},
      };
      return osc;
    }
  }
  Object.assign(window, { AudioContext: FakeContext });
  return { played, contexts };
}
