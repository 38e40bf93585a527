// The attachment grid of messages: image tiles and the viewer, file rows by kind and size, credits,
// the shared blob cache, and the video card's play addresses.
import { describe, expect, it } from 'vitest';
import { PNG } from './attachments-support';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, seed, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;

interface Stored {
  id: string;
  url: string;
}

const store = (fields: Record<string, unknown>) =>
  control('/__test/attachments', { ownerId: ids.bruno, conversationId: conv, ...fields }) as Promise<Stored>;
const image = (name: string) => store({ name, contentType: 'image/png', base64: PNG, width: 4, height: 4 });

async function mediaGets(path: string) {
  return (await service().requests(path)).filter((r) => r.method === 'GET' && r.url === path);
}

describe('attachment grid', () => {
  it('shows four of six images, files by kind and size, and credits', async () => {
    const images = await Promise.all([1, 2, 3, 4, 5, 6].map((i) => image(`foto${i}.png`)));
    const files = await Promise.all([
      store({ name: 'IMG_1.heic', contentType: 'image/heic', size: 10 }),
      store({ name: 'app.log', contentType: 'text/plain', size: 5_242_880 }),
      store({ name: 'big.log', contentType: 'text/plain', size: 5_242_881 }),
      store({ name: 'contrato.pdf', contentType: 'application/pdf', size: 1000 }),
    ]);
    const gif = await store({
      name: 'gato.gif',
      contentType: 'image/gif',
      base64: PNG,
      provenance: { title: 'Gato', author: 'Ana', license: 'CC BY', sourceUrl: 'https://example.org/gato', licenseUrl: 'https://example.org/cc' },
    });
    await seed(conv, {
      messages: [
        { authorId: ids.bruno, body: 'fotos', attachmentIds: images.map((a) => a.id) },
        { authorId: ids.bruno, body: 'archivos', attachmentIds: files.map((a) => a.id) },
        { authorId: ids.bruno, body: 'gif', attachmentIds: [gif.id] },
      ],
    });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const photos = page.locator(`#msg-${conv}-1 .att-tile`);
    await waitFor(async () => (await photos.count()) === 4);
    expect(await photos.nth(3).textContent()).toBe('+2');
    await photos.nth(3).click();
    await page.locator('.modal', { hasText: '4 de 6' }).waitFor();
    await page.locator('.modal .gallery-image').waitFor();
    await page.keyboard.press('Escape');

    const rows = page.locator(`#msg-${conv}-2 .att-file`);
    expect(await rows.count()).toBe(4);
    expect(await rows.nth(0).locator('.file-chip-name').textContent()).toBe('IMG_1.heic');
    expect(await rows.nth(1).locator('.att-code').textContent()).toBe('</> Abrir');
    expect(await rows.nth(2).locator('.att-code').count()).toBe(0);
    expect(await rows.nth(2).getAttribute('title')).toBe('Descargar');
    expect(await rows.nth(3).locator('.att-sign').textContent()).toBe('✍️ Firmar');
    expect(await rows.nth(3).locator('.att-download').textContent()).toBe('⤓');

    const credits = page.locator(`#msg-${conv}-3 .att-credits`);
    expect(await credits.locator('summary').textContent()).toBe('Créditos');
    expect(await credits.locator('a').allTextContents()).toEqual(['Fuente', 'Licencia']);
    await waitFor(async () => (await mediaGets(gif.url)).length === 1);
    await page.context().close();
  });

  it('shows a file name\'s direction controls as marks, so its extension reads as sent, and sets names apart', async () => {
    const file = await store({ name: 'factura\u202Efdp.exe', contentType: 'application/octet-stream', size: 10 });
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'la factura', attachmentIds: [file.id] }] });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const name = page.locator(`#msg-${conv}-1 .att-file .file-chip-name`);
    await name.waitFor();
    const shown = await name.evaluate((element) => ({
      tag: element.localName,
      text: element.textContent,
      isolated: getComputedStyle(element).unicodeBidi,
    }));
    expect(shown).toEqual({ tag: 'bdi', text: 'factura⟨RLO⟩fdp.exe', isolated: 'isolate' });
    expect(await page.locator(`#msg-${conv}-1 .msg-author bdi`).textContent()).toBe('Bruno Salazar');
    await page.context().close();
  });

  it('drags a conversation file as its id and name, not as the message', async () => {
    const file = await store({ name: 'plan.txt', contentType: 'text/plain', size: 4 });
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'plan', attachmentIds: [file.id] }] });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const row = page.locator(`#msg-${conv}-1 .att-file`);
    await row.waitFor();
    const dragged = await row.evaluate((element) => {
      const transfer = new DataTransfer();
      let bubbled = false;
      window.addEventListener('dragstart', () => (bubbled = true), { once: true });
      element.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      return { data: transfer.getData('application/x-tolmur-file'), bubbled };
    });
    expect(JSON.parse(dragged.data)).toEqual({ attachmentId: file.id, name: 'plan.txt' });
    expect(dragged.bubbled).toBe(false);
    await page.context().close();
  });
});

describe('blob cache', () => {
  it('fetches an image shown by two messages once', async () => {
    const shared = await image('compartida.png');
    await seed(conv, {
      messages: [
        { authorId: ids.bruno, body: 'una', attachmentIds: [shared.id] },
        { authorId: ids.bruno, body: 'otra', attachmentIds: [shared.id] },
      ],
    });
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.locator(`#msg-${conv}-2 .att-tile img`).waitFor();
    await page.locator(`#msg-${conv}-1 .att-tile img`).waitFor();
    expect(await mediaGets(shared.url)).toHaveLength(1);

    // Leaving the chat and coming back shows the same blob: no second fetch.
    const go = (path: string) =>
      page.evaluate((to) => {
        history.pushState(null, '', to);
        dispatchEvent(new PopStateEvent('popstate'));
      }, path);
    await go(`/c/${ids.convPuerto}`);
    await waitFor(async () => (await page.locator(`#msg-${conv}-1`).count()) === 0);
    await go(`/c/${conv}`);
    await page.locator(`#msg-${conv}-2 .att-tile img`).waitFor();
    await waitFor(() => page.locator(`#msg-${conv}-2 .att-tile img`).evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0));
    expect(await mediaGets(shared.url)).toHaveLength(1);
    await page.context().close();
  });
});

/** A few seconds of real WebM video, recorded from a canvas in the page. */
function recordVideo(page: import('playwright-core').Page, ms: number): Promise<string> {
  return page.evaluate(async (length) => {
    const canvas = document.createElement('canvas');
    canvas.width = 160;
    canvas.height = 90;
    const context = canvas.getContext('2d')!;
    const recorder = new MediaRecorder(canvas.captureStream(15), { mimeType: 'video/webm' });
    const chunks: Blob[] = [];
    recorder.ondataavailable = (event) => chunks.push(event.data);
    const stopped = new Promise((done) => (recorder.onstop = done));
    recorder.start();
    const start = performance.now();
    while (performance.now() - start < length) {
      context.fillStyle = `hsl(${(performance.now() - start) / 10}, 60%, 50%)`;
      context.fillRect(0, 0, 160, 90);
      await new Promise((r) => setTimeout(r, 60));
    }
    recorder.stop();
    await stopped;
    const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  }, ms);
}

describe('video card', () => {
  it('shares a play address among cards, plays one video at a time, re-asks once for a failed address and pauses out of view', async () => {
    const recorder = await openAt(browserOf(), '/');
    const base64 = await recordVideo(recorder, 3000);
    await recorder.context().close();
    const video = await store({ name: 'clip.webm', contentType: 'video/webm', base64, width: 160, height: 90 });
    const videos = [1, 2, 3].map((n) => ({ authorId: ids.bruno, body: `video ${n}`, attachmentIds: [video.id] }));
    const filler = Array.from({ length: 40 }, (_v, i) => ({ authorId: ids.bruno, body: `relleno ${i}` }));
    await seed(conv, { messages: [...videos, ...filler] });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const card = (n: number) => page.locator(`#msg-${conv}-${n} .video-card`);
    const playing = (n: number) => card(n).locator('video').evaluate((v: HTMLVideoElement) => !v.paused && v.currentTime > 0);
    const plays = async () => (await service().requests(`/api/v1/attachments/${video.id}/play`)).length;
    await card(1).locator('.video-start').click();
    await waitFor(() => playing(1));
    await card(2).locator('.video-start').click();
    await waitFor(() => playing(2));
    expect(await card(1).locator('video').evaluate((v: HTMLVideoElement) => v.paused)).toBe(true);
    expect(await plays()).toBe(1);

    // The cached address now fails: the third card re-asks once and plays on.
    await control(`/__test/attachments/${video.id}/play`, { failCurrent: true });
    await card(3).locator('.video-start').click();
    await waitFor(() => playing(3));
    expect(await plays()).toBe(2);
    expect(await card(3).locator('.video-failed').count()).toBe(0);

    await page.locator('.conv-list').evaluate((list) => (list.scrollTop = list.scrollHeight));
    await waitFor(async () => (await card(3).count()) === 0 || (await card(3).locator('video').evaluate((v: HTMLVideoElement) => v.paused)));
    await page.context().close();
  });

  it('after a failed address goes on from the same position with a fresh one', async () => {
    const recorder = await openAt(browserOf(), '/');
    const base64 = await recordVideo(recorder, 4000);
    await recorder.context().close();
    const video = await store({ name: 'largo.webm', contentType: 'video/webm', base64, width: 160, height: 90 });
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'video', attachmentIds: [video.id] }] });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const element = page.locator(`#msg-${conv}-1 .video-card video`);
    const plays = async () => (await service().requests(`/api/v1/attachments/${video.id}/play`)).length;
    await page.locator(`#msg-${conv}-1 .video-start`).click();
    await waitFor(() => element.evaluate((v: HTMLVideoElement) => !v.paused && v.currentTime > 1));
    // The address expires: the element reports an error as it would on its next read.
    await control(`/__test/attachments/${video.id}/play`, { failCurrent: true });
    const at = await element.evaluate((v: HTMLVideoElement) => {
      v.pause();
      const position = v.currentTime;
      // Where it plays on from, read the moment it does.
      v.addEventListener('playing', () => v.setAttribute('data-resumed-at', String(v.currentTime)), { once: true });
      v.dispatchEvent(new Event('error'));
      return position;
    });
    await waitFor(async () => (await plays()) === 2);
    await waitFor(async () => (await element.getAttribute('data-resumed-at')) !== null);
    const resumed = Number(await element.getAttribute('data-resumed-at'));
    expect(resumed).toBeGreaterThanOrEqual(at - 0.05);
    expect(resumed).toBeLessThan(at + 1);
    expect(await page.locator(`#msg-${conv}-1 .video-failed`).count()).toBe(0);
    await page.context().close();
  });

  it('asks one play address, re-asks once when it fails, then shows the card unavailable; ⤓ asks a download', async () => {
    // Bytes that are no video: every load fails, as an expired address would.
    const video = await store({ name: 'clip.mp4', contentType: 'video/mp4', size: 64, durationMs: 65_000, width: 640, height: 360 });
    await seed(conv, { messages: [{ authorId: ids.bruno, body: 'video', attachmentIds: [video.id] }] });
    const page = await openAt(browserOf(), `/c/${conv}`);
    const card = page.locator(`#msg-${conv}-1 .video-card`);
    expect(await card.locator('.video-start').getAttribute('aria-label')).toBe('Reproducir: clip.mp4 (1:05)');
    await card.locator('.video-start').click();
    await card.locator('.video-failed', { hasText: 'Adjunto no disponible' }).waitFor();
    const plays = async () => (await service().requests(`/api/v1/attachments/${video.id}/play`)).map((r) => r.url);
    expect(await plays()).toEqual([`/api/v1/attachments/${video.id}/play`, `/api/v1/attachments/${video.id}/play`]);
    await card.locator('.video-download').click();
    await waitFor(async () => (await plays()).length === 3);
    expect((await plays())[2]).toBe(`/api/v1/attachments/${video.id}/play?download=1`);
    await page.context().close();
  });
});
