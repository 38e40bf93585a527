// Pure rules of the meme editor: the canvas size, fitting the texts and drawing them, the file name.

export const memeFontStack = "Impact, Haettenschweiler, 'Arial Narrow Bold', 'Anton', 'Oswald', 'Arial Black', sans-serif";
export const maxMemeWidth = 800;
export const maxMemeText = 120;
export const minMemeSize = 12;

export interface MemeText {
  top: string;
  bottom: string;
  /** 0.6 to 1.6 in steps of 0.05. */
  scale: number;
}

/** The width of a text at a font size in px. */
export type Measure = (text: string, size: number) => number;

export function memeSlug(title: string): string {
  const slug = title.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 40);
  return slug || 'tolmur';
}

export const memeFileName = (title: string) => `meme-${memeSlug(title)}.jpg`;

/** The canvas: at most 800 px wide with the template's proportions, 800 x 800 when they are unknown. */
export function memeCanvasSize(width?: number | null, height?: number | null): { width: number; height: number } {
  if (!width || !height) return { width: maxMemeWidth, height: maxMemeWidth };
  const scale = Math.min(1, maxMemeWidth / width);
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

/** The text upper-cased, packed greedily into lines within the width; each line break starts a new line. */
export function wrapMemeLines(text: string, size: number, maxWidth: number, measure: Measure): string[] {
  const lines: string[] = [];
  for (const part of text.toUpperCase().split('\n')) {
    let line = '';
    for (const word of part.split(/\s+/).filter(Boolean)) {
      const joined = line ? `${line} ${word}` : word;
      if (line && measure(joined, size) > maxWidth) {
        lines.push(line);
        line = word;
      } else {
        line = joined;
      }
    }
    if (line) lines.push(line);
  }
  return lines;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** The largest size, from the start size down in steps of 2, whose block fits; else 12 px whatever its length. */
export function fitMemeText(text: string, width: number, height: number, scale: number, measure: Measure): { size: number; lines: string[] } {
  const usable = width * 0.92;
  const start = Math.round(Math.max(14, Math.min(width / 9, height / 6)) * clamp(scale, 0.6, 1.6));
  for (let size = start; size > minMemeSize; size -= 2) {
    const lines = wrapMemeLines(text, size, usable, measure);
    const fits = lines.length <= 3 && lines.every((line) => measure(line, size) <= usable) && lines.length * size * 1.1 <= height * 0.45;
    if (fits) return { size, lines };
  }
  return { size: minMemeSize, lines: wrapMemeLines(text, minMemeSize, usable, measure) };
}

const fontOf = (size: number) => `${size}px ${memeFontStack}`;

/** The canvas's measure: the text's width in the meme font at that size. */
export function canvasMeasure(context: CanvasRenderingContext2D): Measure {
  return (text, size) => {
    context.font = fontOf(size);
    return context.measureText(text).width;
  };
}

/** The template scaled to the whole canvas, the top text from the top margin, the bottom text up to the bottom one. */
export function drawMeme(context: CanvasRenderingContext2D, image: CanvasImageSource, width: number, height: number, text: MemeText): void {
  context.clearRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
  const measure = canvasMeasure(context);
  const margin = Math.round(height * 0.03);
  for (const [value, atTop] of [[text.top, true], [text.bottom, false]] as const) {
    if (!value.trim()) continue;
    const { size, lines } = fitMemeText(value, width, height, text.scale, measure);
    const lineHeight = size * 1.08;
    context.font = fontOf(size);
    context.textAlign = 'center';
    context.textBaseline = 'top';
    context.lineJoin = 'round';
    context.miterLimit = 2;
    context.lineWidth = Math.max(2, size / 7);
    context.strokeStyle = '#000';
    context.fillStyle = '#fff';
    const first = atTop ? margin : height - margin - lines.length * lineHeight;
    lines.forEach((line, i) => {
      context.strokeText(line, width / 2, first + i * lineHeight);
      context.fillText(line, width / 2, first + i * lineHeight);
    });
  }
}
