// The composer's upload tray: the queue's limits, the upload routes by size, names and thumbnails,
// and the sent message as another member sees it.
import { describe, expect, it } from 'vitest';
import { dropFiles, sendComposer, type DroppedFile } from './attachments-support';
import { conversationBrowser, ids, openAt, service, waitFor } from './conversation-support';
import { people, PASSWORD } from './support/session';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const text = (name: string, size = 10): DroppedFile => ({ name, type: 'text/plain', size });

async function uploads(kind: 'attachments' | 'files' | 'thumb') {
  const all = await service().requests('/api/v1/');
  return all.filter((r) => r.method === 'POST' && r.url.endsWith(`/${kind}`));
}

describe('upload tray', () => {
  it('queues ten of eleven dropped files, sends them in order, and another member sees them', async () => {
    const page = await openAt(browserOf(), `/c/${conv}`);
    const files = Array.from({ length: 11 }, (_v, i) => text(`nota${i}.txt`));
    await dropFiles(page, files);
    await page.waitForSelector('.draft-item >> nth=9');
    expect(await page.locator('.draft-item').count()).toBe(10);
    expect(await page.locator('.toast', { hasText: 'Máximo 10 adjuntos por mensaje' }).count()).toBe(1);
    await waitFor(async () => (await page.locator('.draft-item.is-done').count()) === 10);
    const sent = (await uploads('attachments')).map((r) => r.headers['x-file-name']);
    expect(sent.sort()).toEqual(files.slice(0, 10).map((f) => f.name).sort());
    // The message goes by the socket channel; the other member's view shows what was stored.
    await sendComposer(page);
    expect(await page.locator('.draft-item').count()).toBe(0);

    const bruno = await openAt(browserOf(), `/c/${conv}`, { who: { email: people.bruno.email, password: PASSWORD } });
    const names = bruno.locator('.msg .attachments .file-chip-name');
    await waitFor(async () => (await names.count()) === 10);
    expect(await names.allTextContents()).toEqual(files.slice(0, 10).map((f) => f.name));
    await bruno.context().close();
    await page.context().close();
  });

  it('picks the upload route by size, refuses a 160 MB PDF, and encodes names', async () => {
    const page = await openAt(browserOf(), `/c/${conv}`);
    await dropFiles(page, [
      { name: 'limite.bin', type: 'application/octet-stream', size: 26_214_400 },
      { name: 'grande.bin', type: 'application/octet-stream', size: 26_214_401 },
      { name: 'x.pdf', type: 'application/pdf', size: 160_000_000 },
      text('Informe año.pdf'),
      text(''),
    ]);
    await page.locator('.toast', { hasText: '«x.pdf» pesa más de 150 MB' }).waitFor();
    // Two 25 MB bodies: a browser on a small, busy machine takes tens of seconds to hand them over.
    await waitFor(async () => (await page.locator('.draft-item.is-done').count()) === 4, 150_000);
    const small = await uploads('attachments');
    const large = await uploads('files');
    expect(large.map((r) => r.headers['x-file-name'])).toEqual(['grande.bin']);
    expect(small.map((r) => r.headers['x-file-name']).sort()).toEqual(['Informe%20a%C3%B1o.pdf', 'archivo', 'limite.bin']);
    expect((await service().requests('/api/v1/')).some((r) => r.headers['x-file-name'] === 'x.pdf')).toBe(false);
    await page.context().close();
  }, 180_000);

  it('sends a thumbnail only for a large or heavy picture, and a failed thumbnail does not stop the message', async () => {
    const page = await openAt(browserOf(), `/c/${conv}`);
    await service().script({ method: 'POST', path: '/api/v1/attachments/*', status: 500, error: { code: 'internal' } });
    await dropFiles(page, [{ name: 'grande.jpg', type: 'image/jpeg', size: 0, image: { width: 3000, height: 2000 } }]);
    await waitFor(async () => (await page.locator('.draft-item.is-done').count()) === 1);
    expect(await uploads('thumb')).toHaveLength(1);
    await dropFiles(page, [{ name: 'chica.png', type: 'image/png', size: 0, image: { width: 400, height: 300 } }]);
    await waitFor(async () => (await page.locator('.draft-item.is-done').count()) === 2);
    expect(await uploads('thumb')).toHaveLength(1);
    await dropFiles(page, [{ name: 'pesada.png', type: 'image/png', size: 0, image: { width: 400, height: 300, noise: true } }]);
    await waitFor(async () => (await page.locator('.draft-item.is-done').count()) === 3);
    const heavy = (await uploads('attachments')).at(-1)!;
    expect((heavy.body as { bytes: number }).bytes).toBeGreaterThan(200_000);
    expect(await uploads('thumb')).toHaveLength(2);
    await sendComposer(page);
    await page.locator('.msg:not(.msg-pending) .att-tile >> nth=1').waitFor();
    await page.context().close();
  });
});
