// Shared steps of the PDF and signing browser tests: PDF fixtures made by the double, saved signatures,
// the shell's content security policy on the pages, and the PDF screen of a chat message.
import type { Browser, Page } from 'playwright-core';
import { control } from './frame-support';
import { ids, openAt, seed } from './conversation-support';

export { ids };
export const conv = ids.convOps;

// The desktop shell's policy, word for word: the PDF screen must work under it with no new source.
export const SHELL_POLICY =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' ipc: http://bridge.localhost https: wss:; " +
  "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; font-src 'self' data: https://fonts.gstatic.com; " +
  "img-src 'self' data: blob: https:; media-src 'self' data: blob: https:; worker-src 'self' blob:; frame-src https:; object-src 'none'; base-uri 'none'";

export type PdfFixture = 'two-pages' | 'hundred' | 'digital' | 'encrypted' | 'corrupt';

export interface Stored {
  id: string;
  name: string;
  url: string;
  sizeBytes: number;
}

/** A PDF fixture sent by Bruno to the operations chat, in a message of its own. */
export async function pdfMessage(kind: PdfFixture, name = `${kind}.pdf`): Promise<Stored> {
  const stored = (await control('/__test/pdf', { kind, name, ownerId: ids.bruno, conversationId: conv })) as Stored;
  await seed(conv, { messages: [{ authorId: ids.bruno, body: 'firma por favor', attachmentIds: [stored.id] }] });
  return stored;
}

export interface Saved {
  id: string;
  kind: string;
  width: number;
  height: number;
}

/** Saved signatures of Ana, each an ink band of its size. */
export async function savedSignatures(list: { kind?: 'signature' | 'initials'; width: number; height: number }[]): Promise<Saved[]> {
  return ((await control('/__test/signatures', { userId: ids.ana, signatures: list })) as { signatures: Saved[] }).signatures;
}

/** Ana's page on the chat under the shell's policy, counting every policy violation in `window.__violations`. */
export async function chatUnderPolicy(browser: Browser, options: { width?: number; height?: number } = {}): Promise<Page> {
  await control('/__test/page-policy', { policy: SHELL_POLICY });
  const page = await openAt(browser, `/c/${conv}`, {
    ...options,
    prepare: async (context) => {
      await context.addInitScript(() => {
        const found: string[] = [];
        (window as unknown as { __violations: string[] }).__violations = found;
        document.addEventListener('securitypolicyviolation', (event) => found.push(`${event.violatedDirective} ${event.blockedURI}`));
      });
    },
  });
  return page;
}

export const violations = (page: Page) => page.evaluate(() => (window as unknown as { __violations: string[] }).__violations);

/** Opens the PDF screen from the file row of the chat's first message: to read, or to sign. */
export async function openPdf(page: Page, signing = false): Promise<void> {
  const row = page.locator(`#msg-${conv}-1 .att-file`);
  await row.waitFor();
  await row.locator(signing ? '.att-sign' : '.att-chip-btn').click();
  await page.locator('.sign-screen').waitFor();
}

/** Waits until the open PDF screen has drawn page 1. */
export const firstPageDrawn = (page: Page) => page.locator('.sign-page[data-page="1"] canvas[data-rendered]').waitFor();

/** Places a saved signature (the tile's index in the picker) on the current page; with `done`, deselects it. */
export async function placeSaved(page: Page, tile = 0, done = true): Promise<void> {
  const before = await page.locator('.sign-mark').count();
  await page.locator('.sign-add-signature').click();
  await page.locator('.sig-tile-use').nth(tile).click();
  await page.locator('.sign-mark').nth(before).waitFor();
  if (done) await page.getByRole('button', { name: '✓ Listo' }).click();
}

/** Whether a page's canvas holds anything but white. */
export function canvasInked(page: Page, number: number): Promise<boolean> {
  return page.locator(`.sign-page[data-page="${number}"] canvas[data-rendered]`).evaluate((canvas: HTMLCanvasElement) => {
    const context = canvas.getContext('2d');
    if (!context) return false;
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    for (let i = 0; i < data.length; i += 4) if (data[i] < 200 || data[i + 1] < 200 || data[i + 2] < 200) return true;
    return false;
  });
}
