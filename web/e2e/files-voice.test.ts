// Voice notes in Chromium with its fake microphone, against the double: recording by holding the
// button, the AI choice, the refusals, and playing notes in a row with their transcripts.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { PNG } from './attachments-support';
import { control, resetService } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { seed, service } from './conversation-support';
import { fullChromiumOptions } from './support/chromium';
import { installStoppedClock } from './support/clock';

const conv = ids.convOps;
let browser: Browser;
beforeAll(async () => {
  browser = await chromium.launch({ ...fullChromiumOptions, args: [...(fullChromiumOptions.args ?? []), '--use-fake-device-for-media-stream', '--autoplay-policy=no-user-gesture-required'] });
});
afterAll(async () => {
  await browser?.close();
});
beforeEach(() => resetService());

/** The conversation with the microphone granted, or not. */
async function conversation(microphone = true): Promise<Page> {
  const page = await layoutPage(browser, { path: `/c/${conv}`, prepare: async (context) => (microphone ? context.grantPermissions(['microphone']) : undefined) });
  await page.locator('.composer .voice-mic').waitFor();
  await service().clearRequests();
  return page;
}

const mic = (page: Page) => page.locator('.composer .voice-mic');
const toasts = (page: Page) => page.locator('.toast .grow').allTextContents();

/** Presses the microphone button and waits until it records; answers the page time of that moment. */
async function press(page: Page): Promise<{ x: number; y: number; at: number }> {
  const box = (await mic(page).boundingBox())!;
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.locator('.voice-recorder.is-holding').waitFor();
  return { ...point, at: await page.evaluate(() => Date.now()) };
}

async function hold(page: Page, ms: number): Promise<void> {
  const { at } = await press(page);
  await page.waitForFunction(([start, length]) => Date.now() - start! >= length!, [at, ms]);
  await page.mouse.up();
}

const voiceUploads = async () =>
  (await service().requests(`/api/v1/conversations/${conv}/attachments`)).filter((r) => r.method === 'POST' && r.headers['x-voice-note'] === '1');

async function lastMessage(): Promise<{ body: string; attachments: Array<{ id: string; kind: string; name: string }> } | undefined> {
  const { messages } = (await control(`/__test/conversations/${conv}/messages`, undefined, 'GET')) as { messages: Array<{ body: string; attachments: Array<{ id: string; kind: string; name: string }> }> };
  return messages.at(-1);
}

describe('voice recorder', () => {
  it('records a held note and sends it without AI, then one with AI', async () => {
    const page = await conversation();
    // Two seconds of the page's clock between the recorder's start and the release, however loaded the
    // machine; the real recorder only needs some real time to capture sound.
    await installStoppedClock(page);
    await press(page);
    await new Promise((captured) => setTimeout(captured, 400));
    await page.clock.runFor(2000);
    await page.mouse.up();
    await page.clock.resume();
    const dialog = page.locator('.modal', { hasText: 'IA para esta nota de voz' });
    await dialog.waitFor();
    expect(await dialog.locator('audio').count()).toBe(1);
    await dialog.locator('button', { hasText: 'Enviar sin IA' }).click();
    await expect.poll(async () => (await lastMessage())?.attachments[0]?.kind, { timeout: 15_000 }).toBe('voice');
    const [upload] = await voiceUploads();
    expect(upload!.headers['x-ai-consent']).toBeUndefined();
    expect(decodeURIComponent(upload!.headers['x-file-name']!)).toBe('nota-de-voz.webm');
    expect(upload!.headers['x-file-type']).toMatch(/^audio\/webm/);
    const duration = Number(upload!.headers['x-duration-ms']);
    expect(duration).toBeGreaterThanOrEqual(1800);
    expect(duration).toBeLessThanOrEqual(2400);
    const waveform = upload!.headers['x-waveform']!.split(',');
    expect(waveform).toHaveLength(48);
    expect(waveform.every((v) => /^[01]\.\d\d$/.test(v))).toBe(true);
    const sent = await lastMessage();
    expect(sent!.body).toBe('');
    expect(sent!.attachments.map((a) => a.name)).toEqual(['nota-de-voz.webm']);

    await hold(page, 1000);
    await dialog.locator('button', { hasText: 'Permitir IA y enviar' }).click();
    await expect.poll(async () => (await voiceUploads()).length, { timeout: 15_000 }).toBe(2);
    expect((await voiceUploads())[1]!.headers['x-ai-consent']).toBe('1');
    await page.context().close();
  });

  it('refuses a short note, asks for the microphone, discards by sliding left or when the tab goes to the back', async () => {
    const page = await conversation();
    // The note's length is the page's clock from the recorder's start to the release, exactly 500 ms
    // here however loaded the machine; the real recorder only needs some real time to capture sound.
    await installStoppedClock(page);
    await press(page);
    await new Promise((captured) => setTimeout(captured, 400));
    await page.clock.runFor(500);
    await page.mouse.up();
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('La nota es demasiado corta.');

    const start = await press(page);
    await page.mouse.move(start.x - 50, start.y, { steps: 3 });
    await page.locator('.voice-recorder.is-cancel-look').waitFor();
    await page.mouse.move(start.x - 95, start.y, { steps: 3 });
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('Nota descartada');
    await page.mouse.up();
    expect(await page.locator('.voice-recorder.is-idle').count()).toBe(1);

    await page.evaluate(() => document.querySelector('.toasts')?.replaceChildren());
    await press(page);
    // Headless tabs stay visible behind others, so the page is told what a tab switch tells it.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await expect.poll(() => page.locator('.voice-recorder.is-idle').count(), { timeout: 15_000 }).toBe(1);
    await page.mouse.up();
    expect(await page.locator('.modal').count()).toBe(0);
    expect(await voiceUploads()).toHaveLength(0);
    await page.context().close();

    const denied = await conversation(false);
    await denied.locator('.composer .voice-mic').hover();
    await denied.mouse.down();
    await expect.poll(() => toasts(denied), { timeout: 15_000 }).toContain('Permite el micrófono para grabar notas de voz.');
    await denied.mouse.up();
    expect(await denied.locator('.voice-recorder.is-idle').count()).toBe(1);
    await denied.context().close();
  });

  it('opens the AI choice again with the recording when the upload fails', async () => {
    const page = await conversation();
    await service().script({ method: 'POST', path: `/api/v1/conversations/${conv}/attachments`, status: 500, error: { code: 'internal', message: 'Falló' } });
    await hold(page, 1000);
    const dialog = page.locator('.modal', { hasText: 'IA para esta nota de voz' });
    await dialog.locator('button', { hasText: 'Enviar sin IA' }).click();
    await expect.poll(() => toasts(page), { timeout: 15_000 }).toContain('Falló');
    await dialog.waitFor();
    await dialog.locator('button', { hasText: 'Enviar sin IA' }).click();
    await expect.poll(async () => (await lastMessage())?.attachments[0]?.kind, { timeout: 15_000 }).toBe('voice');
    await page.context().close();
  });
});

interface Stored {
  id: string;
  url: string;
}

describe('voice note player', () => {
  it('plays notes in a row, pauses the one playing for another, cycles speeds, and remembers the heard ones', async () => {
    const page = await layoutPage(browser);
    // Two seconds of a tone recorded in the page, the sound of all three notes.
    const tone = await page.evaluate(async () => {
      const context = new AudioContext();
      const oscillator = context.createOscillator();
      const out = context.createMediaStreamDestination();
      oscillator.connect(out);
      oscillator.start();
      const recorder = new MediaRecorder(out.stream, { mimeType: 'audio/webm;codecs=opus' });
      const chunks: Blob[] = [];
      recorder.ondataavailable = (event) => chunks.push(event.data);
      const stopped = new Promise((done) => (recorder.onstop = done));
      recorder.start();
      await new Promise((done) => setTimeout(done, 2000));
      recorder.stop();
      await stopped;
      await context.close();
      const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    });
    const notes = (await Promise.all(
      [0, 1, 2].map((i) =>
        control('/__test/attachments', {
          ownerId: ids.bruno,
          conversationId: conv,
          name: `nota${i}.webm`,
          contentType: 'audio/webm',
          kind: 'voice',
          base64: tone,
          durationMs: 2000,
          ...(i === 2 ? {} : { waveform: Array.from({ length: 48 }, (_v, j) => (j % 10) / 10) }),
        }),
      ),
    )) as Stored[];
    await seed(conv, { messages: notes.map((n) => ({ authorId: ids.bruno, body: '', attachmentIds: [n.id] })) });
    await page.evaluate(() => localStorage.setItem('brondix:heard', JSON.stringify(Array.from({ length: 2000 }, (_v, i) => `old${i}`))));
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    const players = page.locator('.voice-note');
    await players.nth(2).waitFor();
    expect(await players.count()).toBe(3);
    expect(await players.nth(2).locator('.voice-wave span').count()).toBe(32);
    expect(await players.nth(0).locator('.voice-wave span').count()).toBe(48);
    expect(await page.locator('.voice-note.is-unheard').count()).toBe(3);

    await players.nth(0).locator('.voice-play').click();
    await expect.poll(() => page.locator('.voice-note.is-unheard').count(), { timeout: 15_000 }).toBe(0);
    const heard = await page.evaluate(() => JSON.parse(localStorage.getItem('brondix:heard') ?? '[]') as string[]);
    expect(heard).toHaveLength(2000);
    expect(heard.slice(-3)).toEqual(notes.map((n) => n.id));

    const speed = players.nth(1).locator('.voice-speed');
    const speeds: string[] = [];
    for (let i = 0; i < 3; i += 1) {
      await speed.click();
      speeds.push((await speed.textContent()) ?? '');
    }
    expect(speeds).toEqual(['1.5×', '2×', '1×']);

    // Starting the second while the first plays pauses the first where it was.
    await players.nth(0).locator('.voice-play').click();
    await page.locator(`.voice-note.is-playing[data-attachment="${notes[0]!.id}"] .voice-wave:not([aria-valuenow="0"])`).waitFor();
    await players.nth(1).locator('.voice-play').click();
    const playing = () => page.locator('.voice-note.is-playing').evaluateAll((list) => list.map((el) => el.getAttribute('data-attachment')));
    await expect.poll(playing, { timeout: 15_000 }).toEqual([notes[1]!.id]);
    expect(Number(await players.nth(0).locator('.voice-wave').getAttribute('aria-valuenow'))).toBeGreaterThan(0);
    await page.context().close();
  });

  it('asks before retrying a failed transcript and shows a finished one with its summary, copy and suggested task', async () => {
    const page = await layoutPage(browser);
    const note = (await control('/__test/attachments', {
      ownerId: ids.ana,
      conversationId: conv,
      name: 'nota.webm',
      contentType: 'audio/webm',
      kind: 'voice',
      base64: PNG,
      durationMs: 4000,
      transcript: { status: 'failed', text: null },
    })) as Stored;
    await seed(conv, { messages: [{ authorId: ids.ana, body: '', attachmentIds: [note.id] }] });
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    const player = page.locator('.voice-note');
    await player.locator('.voice-retry').waitFor();
    const asked: string[] = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.accept();
    });
    await service().clearRequests();
    await player.locator('.voice-retry').click();
    await expect.poll(async () => (await service().requests(`/api/v1/attachments/${note.id}/transcribe`)).map((r) => r.body), { timeout: 15_000 }).toEqual([{ aiConsent: true }]);
    expect(asked[0]).toContain('¿Permites volver a enviar estos datos a Inworld y DeepSeek para reintentar?');

    await control(`/__test/attachments/${note.id}/transcript`, { status: 'done', text: 'Hay que llamar al cliente.', summary: 'Llamada pendiente', suggestedIssue: 'Llamar al cliente' });
    await expect.poll(() => player.locator('.voice-summary').textContent(), { timeout: 15_000 }).toBe('Resumen: Llamada pendiente');
    await player.locator('.voice-toggle').click();
    expect(await player.locator('.voice-text').textContent()).toContain('Hay que llamar al cliente.');
    expect(await player.locator('.voice-copy').textContent()).toBe('Copiar');
    expect(await player.locator('.voice-issue').textContent()).toBe('◆ Crear asunto: Llamar al cliente');
    await page.context().close();
  });
});
