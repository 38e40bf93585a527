// Transcription of a call in Chromium, against the double: the recorder on a fake microphone that
// plays a generated voice-like tone with pauses (in real time), and the captions of the service's
// transcript events. The scripted media session plays the media service.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { call, double } from './support/double';
import { withFakeMediaBrowser } from './support/fakeMedia';
import { fixture, signInClean } from './support/features';
import { openHarness } from './support/harness';
import { people } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const { convOps: OPS } = fixture;
const RATE = 16_000;

/** A mono 16-bit WAV: 13 s of a voice-like tone (three harmonics, swelling four times a second), then 2 s of silence. */
function voiceWithPauses(): Buffer {
  const samples = RATE * 15;
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) {
    const t = i / RATE;
    const swell = 0.7 + 0.3 * Math.sin(2 * Math.PI * 4 * t);
    const voice = t < 13 ? 0.25 * swell * (Math.sin(2 * Math.PI * 180 * t) + 0.5 * Math.sin(2 * Math.PI * 360 * t) + 0.3 * Math.sin(2 * Math.PI * 540 * t)) : 0;
    data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, voice)) * 32767), i * 2);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(RATE, 24);
  header.writeUInt32LE(RATE * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

const folder = mkdtempSync(join(tmpdir(), 'tolmur-voice-'));
const voiceFile = join(folder, 'voice.wav');
writeFileSync(voiceFile, voiceWithPauses());

const browser = withFakeMediaBrowser(() => service.reset(), `--use-file-for-fake-audio-capture=${voiceFile}`);
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** Ana in a live call of Operaciones with the call screens shown and transcription on. */
async function transcribedCall(): Promise<{ page: Page; callId: string }> {
  const context = await browser().newContext({ locale: 'es-CO', viewport: { width: 1400, height: 800 } });
  const { page } = await openHarness(browser(), serviceUrl, { query: { media: 'scripted' }, context });
  await signInClean(page, serviceUrl);
  await page.evaluate((id) => window.harness!.mountCallScreens(id), OPS);
  await page.evaluate(async (conv) => (await window.harness!.callEngine()).startCall(conv, 'audio'), OPS);
  await page.waitForFunction(() => Boolean(window.harness!.mediaScript.last?.observer));
  await page.evaluate(() => window.harness!.mediaScript.last!.observer!.started());
  await page.evaluate(async () => (await window.harness!.callEngine()).setTranscription(true));
  const callId = await page.evaluate(async () => (await window.harness!.callEngine()).currentCall()!.call.id);
  return { page, callId };
}

const captions = (page: Page) => page.locator('.call-captions p').allTextContents();
const accountEvent = (event: unknown) => call(serviceUrl, 'POST', '/__test/socket/account-event', { userId: people.ana.id, event });

describe('transcribing a call', () => {
  it('uploads a speech-cut segment of 12 to 20 s of its own microphone, and shows the lines the service sends back', async () => {
    const { page, callId } = await transcribedCall();
    const uploads = async () => (await service.requests(`/api/v1/calls/${callId}/audio`)).filter((r) => r.status === 200);
    await expect.poll(uploads, { timeout: 40_000, interval: 500 }).toHaveLength(1);
    const [upload] = await uploads();
    expect(upload.headers['x-seg-id']).toMatch(/^[0-9a-z]{7,}$/);
    expect(Number(upload.headers['x-offset-ms'])).toBeGreaterThanOrEqual(0);
    const duration = Number(upload.headers['x-duration-ms']);
    expect(duration).toBeGreaterThanOrEqual(12_000);
    expect(duration).toBeLessThanOrEqual(20_000);
    expect(upload.headers['x-file-type']).toBe('audio/webm');
    // The double transcribes it and tells everyone in the call.
    await expect.poll(() => captions(page)).toEqual([`Tú: (${Math.round(duration / 1000)} s de audio)`]);
    await page.context().close();
  }, 60_000);

  it('replaces the processing placeholder by its lines and shows the last four captions', async () => {
    const { page, callId } = await transcribedCall();
    await accountEvent({ type: 'call.processing', callId, segId: 's1', userId: people.bruno.id });
    await expect.poll(() => captions(page)).toEqual(['Bruno: ⏳ procesando']);
    const segments = ['uno', 'dos', 'tres', 'cuatro', 'cinco'].map((text, i) => ({ resultId: `s1-${i}`, speakerUserId: people.bruno.id, text }));
    await accountEvent({ type: 'call.transcript', callId, segId: 's1', userId: people.bruno.id, segments });
    await expect.poll(() => captions(page)).toEqual(['dos', 'tres', 'cuatro', 'cinco'].map((t) => `Bruno: ${t}`));
    // Turning transcription off empties them.
    await page.evaluate(async () => (await window.harness!.callEngine()).setTranscription(false));
    await expect.poll(() => page.locator('.call-captions').count()).toBe(0);
    await page.context().close();
  });
});
