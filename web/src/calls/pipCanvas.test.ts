import { describe, expect, it } from 'vitest';
import { drawPipFrame, pipCircleCentres } from './pipCanvas';

/** A drawing context that notes the colour of every filled shape and text. */
function recorder() {
  const fills: string[] = [];
  const texts: string[] = [];
  const ctx = {
    fillStyle: '',
    font: '',
    textAlign: '',
    textBaseline: '',
    fillRect: () => fills.push(`rect ${ctx.fillStyle}`),
    beginPath: () => undefined,
    arc: () => undefined,
    fill: () => fills.push(`circle ${ctx.fillStyle}`),
    fillText: (text: string) => texts.push(`${ctx.fillStyle} ${text}`),
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, fills, texts };
}

describe('the drawn picture-in-picture video', () => {
  it.each([
    [1, [320]],
    [2, [198.67, 441.33]],
    [6, [60, 164, 268, 372, 476, 580]],
    [9, [60, 164, 268, 372, 476, 580]],
  ])('spaces %i people evenly, at most six', (count, centres) => {
    expect(pipCircleCentres(count).map((x) => Math.round(x * 100) / 100)).toEqual(centres);
  });

  it('writes the name, the time with the mute mark, and each initial with the first 12 characters', () => {
    const { ctx, texts } = recorder();
    drawPipFrame(ctx, { elapsed: '1:05', muted: true, people: [{ name: 'bartolomé de las casas', speaking: false }] });
    expect(texts).toEqual(['#f4f1ea tolmur', '#b9b2a6 1:05  ·  🔇', '#ffffff B', '#e8e3d9 bartolomé de']);
  });

  it('never splits an emoji in the initial or the cut name', () => {
    const { ctx, texts } = recorder();
    drawPipFrame(ctx, { elapsed: '0:00', muted: false, people: [{ name: '😀 Sol', speaking: false }, { name: 'Constantino😀', speaking: false }] });
    expect(texts.slice(2)).toEqual(['#ffffff 😀', '#e8e3d9 😀 Sol', '#ffffff C', '#e8e3d9 Constantino']);
  });

  it('rings the speaker in green on the dark background', () => {
    const { ctx, fills } = recorder();
    drawPipFrame(ctx, { elapsed: '0:00', muted: false, people: [{ name: 'Ana', speaking: true }, { name: 'Bruno', speaking: false }] });
    expect(fills).toEqual(['rect #151412', 'circle #3fbf6a', 'circle #3a3632', 'circle #3a3632']);
  });
});
