// Shared steps of the attachment browser tests: files dropped on the composer, made in the page;
// attachments stored in the double; a signed-in store harness page.
import type { Page } from 'playwright-core';
import { beforeEach } from 'vitest';
import { double } from './support/double';
import { signInClean } from './support/features';
import { harnessSuite } from './support/session';

/** A 4×4 PNG. */
export const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGP4z8DAwMDAxMDAAAAN/gEDVJ0RUwAAAABJRU5ErkJggg==';

export interface StoredAttachment {
  id: string;
  name: string;
  url: string;
  contentType: string;
}

/** An attachment stored in the double as if uploaded (fields of its POST /__test/attachments). */
export async function storeAttachment(serviceUrl: string, fields: Record<string, unknown>): Promise<StoredAttachment> {
  const response = await fetch(`${serviceUrl}/__test/attachments`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(fields),
  });
  if (!response.ok) throw new Error(`POST /__test/attachments: ${response.status}`);
  return (await response.json()) as StoredAttachment;
}

/** The store harness page of each test, signed in as Ana with an empty request log. */
export function harnessPage(serviceUrl: string): () => Page {
  const suite = harnessSuite(serviceUrl);
  let page: Page;
  beforeEach(async () => {
    ({ page } = await suite.open());
    await signInClean(page, serviceUrl);
    await double(serviceUrl).clearRequests();
  });
  return () => page;
}

export interface DroppedFile {
  name: string;
  type: string;
  size: number;
  /** A canvas picture of this size instead of zero bytes; with `noise`, random pixels that compress badly. */
  image?: { width: number; height: number; noise?: boolean };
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
        if (spec.image.noise) {
          const pixels = context.getImageData(0, 0, spec.image.width, spec.image.height);
          for (let i = 0; i < pixels.data.length; i += 1) pixels.data[i] = i % 4 === 3 ? 255 : Math.floor(Math.random() * 256);
          context.putImageData(pixels, 0, 0);
        }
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
