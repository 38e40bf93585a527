import { beforeEach, describe, expect, it } from 'vitest';
import { chooseMimeType, downsampleWaveform, isHeard, levelOf, markHeard, nextSpeed, playerBars, readHeard, voiceFileName, HEARD_KEY } from './voiceNotes';

describe('waveform', () => {
  it('keeps the peak of each slice, scaled to the loudest, with two decimals', () => {
    const levels = Array.from({ length: 96 }, (_v, i) => (i === 10 ? 0.5 : i % 2 ? 0.1 : 0.05));
    const bars = downsampleWaveform(levels);
    expect(bars).toHaveLength(48);
    expect(bars[5]).toBe(1);
    expect(bars[0]).toBe(0.2);
  });

  it('gives 48 bars from fewer levels, repeating them, and none without levels', () => {
    const bars = downsampleWaveform([0.2, 0.4, 0.1]);
    expect(bars).toHaveLength(48);
    expect(new Set(bars)).toEqual(new Set([0.5, 1, 0.25]));
    expect(downsampleWaveform([])).toEqual([]);
  });

  it('stays at zero for silence instead of dividing by it', () => {
    expect(downsampleWaveform([0, 0, 0, 0])).toEqual(Array(48).fill(0));
  });

  it('measures a level as the root mean square around the middle byte', () => {
    expect(levelOf(new Uint8Array([128, 128]))).toBe(0);
    expect(levelOf(new Uint8Array([0, 0]))).toBe(1);
    expect(levelOf(new Uint8Array([192, 64]))).toBeCloseTo(0.5);
  });

  it('draws 32 gentle bars for a note without a waveform', () => {
    const bars = playerBars(null);
    expect(bars).toHaveLength(32);
    expect(bars.every((b) => b >= 0.3 && b <= 0.55)).toBe(true);
    expect(playerBars([0.5, 1])).toEqual([0.5, 1]);
  });
});

describe('recording format and name', () => {
  it.each<[string[], string | undefined]>([
    [['audio/webm;codecs=opus', 'audio/mp4'], 'audio/webm;codecs=opus'],
    [['audio/mp4', 'audio/webm'], 'audio/mp4'],
    [['audio/ogg;codecs=opus'], 'audio/ogg;codecs=opus'],
    [[], undefined],
  ])('records with the first of %j the browser takes', (supported, chosen) => {
    expect(chooseMimeType((type) => supported.includes(type))).toBe(chosen);
  });

  it.each([
    ['audio/webm;codecs=opus', 'nota-de-voz.webm'],
    ['audio/mp4', 'nota-de-voz.m4a'],
    ['audio/ogg; codecs=opus', 'nota-de-voz.ogg'],
    ['', 'nota-de-voz.webm'],
  ])('names a %j note %s', (type, name) => {
    expect(voiceFileName(type)).toBe(name);
  });

  it('cycles the speeds 1, 1.5, 2', () => {
    expect([nextSpeed(1), nextSpeed(1.5), nextSpeed(2)]).toEqual([1.5, 2, 1]);
  });
});

describe('heard notes', () => {
  beforeEach(() => localStorage.clear());

  it('keeps the last 2000 ids and never moves one already heard', () => {
    localStorage.setItem(HEARD_KEY, JSON.stringify(Array.from({ length: 2000 }, (_v, i) => `n${i}`)));
    markHeard('n5');
    expect(readHeard()[5]).toBe('n5');
    markHeard('new');
    const heard = readHeard();
    expect(heard).toHaveLength(2000);
    expect(heard[0]).toBe('n1');
    expect(heard.at(-1)).toBe('new');
  });

  it.each(['not json', '{"a":1}', 'null'])('reads %j as nothing heard', (value) => {
    localStorage.setItem(HEARD_KEY, value);
    expect(readHeard()).toEqual([]);
    markHeard('a');
    expect(isHeard('a')).toBe(true);
  });
});
