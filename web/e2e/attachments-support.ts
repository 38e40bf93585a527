// Shared steps of the attachment browser tests: files dropped on the composer, made in the page.
import type { Page } from 'playwright-core';

export interface DroppedFile {
  name: string;
  type: string;
  size: number;
  /** A canvas picture of this size instead of zero bytes. */
  image?: { width: number; height: number };
}

/** Drops files on the composer as the system's file drag would. */
export function dropFiles(page: Page, files: DroppedFile[]): Promise<void> {
  return page.evaluate(async (specs) => {
    const transfer = new DataTransfer();
    for (const spec of specs) {
      let blob: Blob = new Blob([new Uint8Array(spec.size)], { type: spec.type });
      if (spec.image) {
        const canvas = new OffscreenCanvas(spec.image.width, spec.image.height);
        const context = canvas.getContext('2d')!;
        context.fillStyle = '#3a7';
        context.fillRect(0, 0, spec.image.width, spec.image.height);
        blob = await canvas.convertToBlob({ type: spec.type });
      }
      transfer.items.add(new File([blob], spec.name, { type: spec.type }));
    }
    const form = document.querySelector('.composer')!;
    form.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    form.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, files);
}

export async function sendComposer(page: Page): Promise<void> {
  await page.locator('.composer button[type=submit]:not([disabled])').click();
}
