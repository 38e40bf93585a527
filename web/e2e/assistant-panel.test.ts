// The floating assistant in Chromium with a fake microphone, against the double: the bubble's tap and
// long press, the consent of each opening, recording and transcription, and speech.
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { waitForPath } from './frame-support';
import {
  assistantBrowser, assistantPage, bubble, consentDialog, panel, pressBubble, recordedBytes, service, spoken,
} from './assistant-support';

const browser = assistantBrowser();

describe('the bubble', () => {
  it('a press under 450 ms opens the chat with qx, asked of the service once per page load', async () => {
    const page = await assistantPage(browser());
    await installStoppedClock(page);
    await pressBubble(page, 449);
    await page.waitForFunction(() => location.pathname.startsWith('/c/'));
    const chat = new URL(page.url()).pathname;
    await page.waitForSelector('.conv .conv-list');
    await expect(panel(page).count()).resolves.toBe(0);
    await page.goto(new URL('/', page.url()).toString());
    await service().clearRequests();
    await installStoppedClock(page);
    await pressBubble(page, 100);
    await waitForPath(page, chat);
    await pressBubble(page, 100);
    await expect.poll(async () => (await service().requests('/api/v1/assistant/chat')).length).toBe(1);
    await page.context().close();
  });

  it('a long press asks the voice consent; releasing then does nothing; after allowing it records until stopped', async () => {
    // Reading aloud is off, yet the answer to a spoken request is spoken.
    const page = await assistantPage(browser(), {
      prepare: async (context) => {
        await context.addInitScript(() => localStorage.setItem('tolmur:assistantSpeak', '0'));
      },
    });
    await installStoppedClock(page);
    await pressBubble(page, 450);
    await consentDialog(page).waitFor();
    await expect(consentDialog(page).textContent()).resolves.toContain('Si hablas, enviaremos el audio');
    await expect(page.locator('.qx-listening').count()).resolves.toBe(0);
    await consentDialog(page).getByRole('button', { name: 'Permitir' }).click();
    await page.locator('.qx-listening').waitFor();
    await expect.poll(() => recordedBytes(page), { timeout: 15_000 }).toBeGreaterThan(4000);
    await page.locator('.qx-listening').getByRole('button', { name: 'Detener' }).click();
    await expect.poll(async () => (await service().requests('/api/v1/assistant/transcribe')).length).toBe(1);
    const [upload] = await service().requests('/api/v1/assistant/transcribe');
    expect(upload.url).toBe('/api/v1/assistant/transcribe?lang=es');
    expect(upload.headers).toMatchObject({ 'content-type': 'application/octet-stream', 'x-ai-consent': '1', 'x-file-type': 'audio/webm;codecs=opus' });
    await page.locator('.qx-turn.is-user', { hasText: 'resume mis pendientes' }).waitFor();
    await page.locator('.qx-turn.is-assistant', { hasText: 'Hola, soy qx' }).waitFor();
    await expect.poll(() => spoken(page)).toContainEqual({ op: 'speak', text: 'Hola, soy cuequis. ¿En qué te ayudo?', lang: 'es-CO' });
    await page.context().close();
  });

  it('a recording stopped at once sends nothing', async () => {
    const page = await assistantPage(browser());
    await installStoppedClock(page);
    await pressBubble(page, 450);
    await consentDialog(page).getByRole('button', { name: 'Permitir' }).click();
    await page.locator('.qx-listening').getByRole('button', { name: 'Detener' }).click();
    await page.locator('.qx-listening').waitFor({ state: 'detached' });
    await page.locator('.qx-form textarea').fill('hola');
    await page.keyboard.press('Enter');
    await page.locator('.qx-turn.is-assistant').waitFor();
    await expect(service().requests('/api/v1/assistant/transcribe')).resolves.toHaveLength(0);
    await page.context().close();
  });

  it('on a narrow window the panel is a bottom sheet whose scrim closes it', async () => {
    const page = await assistantPage(browser(), { width: 800, height: 700 });
    await installStoppedClock(page);
    await pressBubble(page, 450);
    await consentDialog(page).getByRole('button', { name: 'Cancelar' }).click();
    const sheet = await panel(page).boundingBox();
    expect(sheet).toMatchObject({ x: 0, width: 800 });
    expect(Math.round((sheet?.y ?? 0) + (sheet?.height ?? 0))).toBe(700);
    await page.mouse.click(400, 20);
    await panel(page).waitFor({ state: 'detached' });
    await bubble(page).waitFor();
    await page.context().close();
  });
});
