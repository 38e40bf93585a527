import { useEffect, useRef, useState, type ReactNode, type Ref } from 'react';
import type { PDFDocumentProxy, RenderTask } from 'pdfjs-dist';
import type { PageSize } from './marks';
import { isCancelledRender, renderPage, renderScale } from './pdfDocument';

const RENDER_DELAY_MS = 80;

interface PdfPageProps {
  doc: PDFDocumentProxy;
  number: number;
  size: PageSize;
  width: number;
  near: boolean;
  boxRef: Ref<HTMLDivElement>;
  children?: ReactNode;
}

/**
 * One page's box at its CSS width; its canvas is drawn only while the page is near the view, 80 ms
 * after it settles there, one render at a time, a newer render cancelling the one under way.
 */
export function PdfPage({ doc, number, size, width, near, boxRef, children }: PdfPageProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [wanted, setWanted] = useState(near);
  const queue = useRef<{ chain: Promise<void>; task: RenderTask | null; latest: number }>({ chain: Promise.resolve(), task: null, latest: 0 });
  if (near && !wanted) setWanted(true);

  useEffect(() => {
    if (!near || !wanted) return;
    const timer = setTimeout(() => {
      const own = queue.current;
      own.task?.cancel();
      const mine = ++own.latest;
      own.chain = own.chain.then(async () => {
        const canvas = canvasRef.current;
        // A render queued behind another is dropped once a newer one was asked for.
        if (!canvas || mine !== own.latest) return;
        // Drawing again clears the canvas first, so it no longer holds the page until this render ends.
        delete canvas.dataset.rendered;
        try {
          const { task } = await renderPage(doc, number, canvas, renderScale(width, size, window.devicePixelRatio));
          own.task = task;
          await task.promise;
          canvas.dataset.rendered = String(width);
        } catch (error) {
          if (!(await isCancelledRender(error))) console.error('PDF page render failed', error);
        } finally {
          own.task = null;
        }
      });
    }, RENDER_DELAY_MS);
    return () => clearTimeout(timer);
  }, [doc, number, size, width, near, wanted]);

  useEffect(() => () => queue.current.task?.cancel(), []);

  return (
    <div ref={boxRef} className="sign-page" data-page={number} style={{ width, height: (width * size.h) / size.w }}>
      {wanted ? <canvas ref={canvasRef} className="sign-canvas" /> : null}
      {children}
    </div>
  );
}
