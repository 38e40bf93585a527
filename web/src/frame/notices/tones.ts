// The synthesized message sounds and ringtones: (frequency Hz, start s, duration s, waveform, peak gain).
export type Tone = readonly [number, number, number, OscillatorType, number];

export const messageSoundTones: Readonly<Record<string, readonly Tone[]>> = {
  pop: [[659.3, 0, 0.09, 'sine', 0.16], [987.8, 0.085, 0.13, 'sine', 0.13]],
  gota: [[1400, 0, 0.06, 'sine', 0.14], [700, 0.05, 0.16, 'sine', 0.12]],
  campana: [[1046.5, 0, 0.5, 'sine', 0.13], [2093, 0, 0.3, 'sine', 0.04], [1568, 0.01, 0.35, 'sine', 0.03]],
  marimba: [[523.3, 0, 0.12, 'triangle', 0.18], [659.3, 0.1, 0.12, 'triangle', 0.16], [784, 0.2, 0.18, 'triangle', 0.15]],
  burbuja: [[400, 0, 0.05, 'sine', 0.12], [600, 0.04, 0.05, 'sine', 0.12], [900, 0.08, 0.08, 'sine', 0.12]],
  cristal: [[1760, 0, 0.18, 'sine', 0.09], [2637, 0.07, 0.25, 'sine', 0.07]],
  acorde: [[523.3, 0, 0.35, 'triangle', 0.08], [659.3, 0, 0.35, 'triangle', 0.07], [784, 0, 0.35, 'triangle', 0.07]],
  silbido: [[880, 0, 0.12, 'sine', 0.1], [1318.5, 0.12, 0.2, 'sine', 0.1]],
  tambor: [[180, 0, 0.12, 'sine', 0.3], [120, 0.1, 0.14, 'sine', 0.26]],
  brisa: [[587.3, 0, 0.3, 'sine', 0.07], [880, 0.12, 0.35, 'sine', 0.06], [1174.7, 0.24, 0.35, 'sine', 0.05]],
  energy: [[220, 0, 0.14, 'triangle', 0.09], [440, 0.1, 0.16, 'triangle', 0.09], [880, 0.22, 0.25, 'sine', 0.1]],
  spark: [[1760, 0, 0.12, 'sine', 0.1], [2349.3, 0.07, 0.2, 'sine', 0.07]],
  portal: [[784, 0, 0.32, 'sine', 0.08], [523.3, 0.09, 0.35, 'triangle', 0.07], [392, 0.18, 0.35, 'sine', 0.07]],
  victory: [
    [523.3, 0, 0.12, 'triangle', 0.09],
    [659.3, 0.1, 0.12, 'triangle', 0.09],
    [784, 0.2, 0.12, 'triangle', 0.09],
    [1046.5, 0.3, 0.26, 'sine', 0.1],
  ],
};

export const ringtoneTones: Readonly<Record<string, readonly Tone[]>> = {
  clasico: [[440, 0, 0.35, 'sine', 0.14], [480, 0, 0.35, 'sine', 0.12], [440, 0.45, 0.35, 'sine', 0.14], [480, 0.45, 0.35, 'sine', 0.12]],
  suave: [[659.3, 0, 0.3, 'triangle', 0.12], [784, 0.25, 0.3, 'triangle', 0.12], [987.8, 0.5, 0.45, 'triangle', 0.12]],
  marimba: [[784, 0, 0.12, 'triangle', 0.18], [659.3, 0.14, 0.12, 'triangle', 0.18], [784, 0.28, 0.12, 'triangle', 0.18], [1046.5, 0.42, 0.25, 'triangle', 0.18]],
};
