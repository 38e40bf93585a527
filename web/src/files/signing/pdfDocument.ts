// Opening PDFs with pdf.js: one module worker for the page's life, started as soon as a PDF is asked
// for so that its start overlaps the download, and the data folders the page carries under "/pdfjs/".
import type { PDFDocumentLoadingTask, PDFDocumentProxy, PDFPageProxy, PDFWorker, RenderTask } from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { withBase } from '../../frame/router';
import type { PageSize } from './marks';

type PdfJs = typeof import('pdfjs-dist');

let library: Promise<PdfJs> | null = null;
let worker: Promise<PDFWorker> | null = null;

function pdfjs(): Promise<PdfJs> {
  library ??= import('pdfjs-dist');
  return library;
}

/** The page's one pdf.js worker, started on first use. */
export function pdfWorker(): Promise<PDFWorker> {
  if (!worker) {
    // The worker's own script loads and compiles while the main library does, not after it.
    const port = new Worker(workerUrl, { type: 'module', name: 'pdfjs' });
    worker = pdfjs().then((lib) => lib.PDFWorker.create({ port }));
  }
  return worker;
}

const assetUrl = (folder: string) => new URL(withBase(`/pdfjs/${folder}/`), window.location.href).href;

export class PdfPasswordError extends Error {
  override readonly name = 'PdfPasswordError';
}

export interface OpenedPdf {
  doc: PDFDocumentProxy;
  sizes: PageSize[];
}

/** A PDF opened from its bytes with every page's size in points; `cancel` abandons the load. */
export function openPdf(bytes: Promise<ArrayBuffer>): { opened: Promise<OpenedPdf>; cancel: () => void } {
  let task: PDFDocumentLoadingTask | null = null;
  let cancelled = false;
  const opened = (async () => {
    const [lib, port, data] = await Promise.all([pdfjs(), pdfWorker(), bytes]);
    if (cancelled) throw new DOMException('cancelled', 'AbortError');
    task = lib.getDocument({
      data: new Uint8Array(data),
      worker: port,
      wasmUrl: assetUrl('wasm'),
      standardFontDataUrl: assetUrl('standard_fonts'),
      cMapUrl: assetUrl('cmaps'),
      cMapPacked: true,
      iccUrl: assetUrl('iccs'),
    });
    let doc: PDFDocumentProxy;
    try {
      doc = await task.promise;
    } catch (error) {
      if (error instanceof lib.PasswordException) throw new PdfPasswordError('password');
      throw error;
    }
    // Asked all at once: one after another, a long document waits a worker round trip per page.
    const pages = await Promise.all(Array.from({ length: doc.numPages }, (_, i) => doc.getPage(i + 1)));
    const sizes: PageSize[] = pages.map((page) => {
      const viewport = page.getViewport({ scale: 1 });
      return { w: viewport.width, h: viewport.height };
    });
    return { doc, sizes };
  })();
  return {
    opened,
    cancel: () => {
      cancelled = true;
      void task?.destroy();
    },
  };
}

export const MAX_CANVAS_PIXELS = 12_000_000;

/** The render scale for a CSS width: device pixels up to a ratio of 3, within 12 million canvas pixels. */
export function renderScale(cssWidth: number, page: PageSize, devicePixelRatio: number): number {
  let scale = (cssWidth / page.w) * Math.min(3, devicePixelRatio || 1);
  const pixels = page.w * scale * (page.h * scale);
  if (pixels > MAX_CANVAS_PIXELS) scale *= Math.sqrt(MAX_CANVAS_PIXELS / pixels);
  return scale;
}

/** Draws a page on a canvas at a scale; the task can be cancelled by a newer render. */
export async function renderPage(doc: PDFDocumentProxy, pageNumber: number, canvas: HTMLCanvasElement, scale: number): Promise<{ task: RenderTask; page: PDFPageProxy }> {
  const page = await doc.getPage(pageNumber);
  const viewport = page.getViewport({ scale });
  canvas.width = Math.floor(viewport.width);
  canvas.height = Math.floor(viewport.height);
  return { task: page.render({ canvas, viewport }), page };
}

export async function isCancelledRender(error: unknown): Promise<boolean> {
  const lib = await pdfjs();
  return error instanceof lib.RenderingCancelledException;
}
