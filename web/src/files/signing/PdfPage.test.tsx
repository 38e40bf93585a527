import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import type { PDFDocumentProxy } from 'pdfjs-dist';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PdfPage } from './PdfPage';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Each render stays under way until the test finishes it.
const renders: { canvas: HTMLCanvasElement; finish: () => void }[] = [];
vi.mock('./pdfDocument', () => ({
  renderScale: (width: number) => width / 100,
  isCancelledRender: () => Promise.resolve(true),
  renderPage: (_doc: unknown, _number: number, canvas: HTMLCanvasElement) => {
    let finish = () => {};
    const promise = new Promise<void>((resolve) => (finish = resolve));
    renders.push({ canvas, finish });
    return Promise.resolve({ task: { promise, cancel: () => {} }, page: {} });
  },
}));

const doc = {} as PDFDocumentProxy;
const size = { w: 100, h: 141 };
let root: Root;
let host: HTMLElement;

async function draw(width: number) {
  await act(async () => root.render(<PdfPage doc={doc} number={1} size={size} width={width} near boxRef={null} />));
  // The render starts once the page has stayed near the view for a moment.
  await act(() => vi.advanceTimersByTimeAsync(80));
}

const finishLast = () =>
  act(async () => {
    renders[renders.length - 1].finish();
    await vi.advanceTimersByTimeAsync(0);
  });

beforeEach(() => {
  vi.useFakeTimers();
  renders.length = 0;
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

describe('PdfPage', () => {
  it('marks the canvas rendered only while it holds the drawing of the current width', async () => {
    await draw(300);
    const canvas = host.querySelector('canvas')!;
    expect(canvas.dataset.rendered).toBeUndefined();
    await finishLast();
    expect(canvas.dataset.rendered).toBe('300');
    // A new width redraws the page on a cleared canvas: until it is done, the canvas is not drawn.
    await draw(280);
    expect(renders).toHaveLength(2);
    expect(canvas.dataset.rendered).toBeUndefined();
    await finishLast();
    expect(canvas.dataset.rendered).toBe('280');
  });
});
