// qx inside conversations, against the double: the consent banner of its chat, its answers with
// proposed actions and their runs, undos and discards, read-only lines for others, and the thinking line.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { serviceUrl } from './frame-support';
import { assistantBrowser, assistantPage, bubble, ids, scriptAssistant, service } from './assistant-support';

const browser = assistantBrowser();

/** Opens the chat with qx from the bubble by keyboard, which counts as a tap (no clock: the socket's timers stay real). */
async function openAssistantChat(page: Page): Promise<string> {
  await bubble(page).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => location.pathname.startsWith('/c/'));
  await page.waitForSelector('.conv .composer textarea');
  return new URL(page.url()).pathname.slice(3);
}

async function write(page: Page, text: string) {
  await page.locator('.conv .composer textarea').fill(text);
  // "@" after a space offers people to mention; Escape leaves the text as typed.
  if (/(^|[\s(])@\S*$/.test(text)) {
    await page.locator('.mention-picker').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.mention-picker').waitFor({ state: 'detached' });
  }
  await page.keyboard.press('Enter');
}

const card = (page: Page, target: string) => page.locator('.conv .qx-action', { hasText: target });

describe('qx in its chat', () => {
  it('the consent banner posts the consent, reloads the bootstrap and goes', async () => {
    const page = await assistantPage(browser());
    await openAssistantChat(page);
    const banner = page.locator('.qx-consent-banner');
    await banner.waitFor();
    await service().clearRequests();
    await banner.getByRole('button', { name: 'Autorizar qx' }).click();
    await banner.waitFor({ state: 'detached' });
    const consent = await service().requests('/api/v1/assistant/consent');
    expect(consent.map((r) => r.body)).toEqual([{ on: true }]);
    await expect.poll(async () => (await service().requests('/api/v1/bootstrap')).length).toBeGreaterThan(0);
    await page.context().close();
  });

  it('an answer proposes actions: run reads done at once, then undo and link come with the updated message; discard is shown at once', async () => {
    await scriptAssistant({
      answerDelayMs: null,
      answers: [{ actions: [
        { kind: 'create_group', target: 'Flota', text: 'Grupo con Bruno' },
        { kind: 'send_message', target: 'Bruno Salazar', text: 'Hola Bruno' },
      ], suggestions: ['Gracias'] }],
    });
    const page = await assistantPage(browser());
    const chat = await openAssistantChat(page);
    await write(page, 'crea el grupo Flota');
    await page.locator('.qx-thinking', { hasText: 'qx está pensando…' }).waitFor();
    await expect(scriptAssistant({ answerHeld: true })).resolves.toEqual({ answered: 1 });
    await card(page, 'Flota').waitFor();
    await expect(page.locator('.qx-thinking').count()).resolves.toBe(0);

    await service().clearRequests();
    await card(page, 'Flota').getByRole('button', { name: 'Crear' }).click();
    await card(page, 'Flota').locator('.qx-action-status', { hasText: 'hecho' }).waitFor();
    await expect.poll(async () => (await service().requests('/api/v1/assistant/run')).length).toBe(1);
    const [run] = await service().requests('/api/v1/assistant/run');
    const messageId = await card(page, 'Flota').evaluate((el) => el.closest('[data-mid]')?.getAttribute('data-mid'));
    expect(run.body).toMatchObject({ messageId, actionId: expect.any(String), token: expect.stringMatching(/^run-/) });
    await card(page, 'Flota').getByRole('button', { name: 'Abrir' }).waitFor();
    await card(page, 'Flota').getByRole('button', { name: 'Deshacer' }).click();
    await card(page, 'Flota').locator('.qx-action-status', { hasText: 'deshecho' }).waitFor();

    await card(page, 'Bruno Salazar').getByRole('button', { name: 'Descartar' }).click();
    await card(page, 'Bruno Salazar').locator('.qx-action-error', { hasText: 'Descartado' }).waitFor();
    await expect.poll(async () => (await service().requests('/api/v1/assistant/actions/discard')).length).toBe(1);

    await page.locator('.conv .qx-chip', { hasText: 'Gracias' }).click();
    await expect
      .poll(async () => ((await (await fetch(`${serviceUrl()}/__test/conversations/${chat}/messages`)).json()) as { messages: { body: string }[] }).messages.map((m) => m.body))
      .toContain('Gracias');
    await page.context().close();
  });
});

describe('qx in a group', () => {
  it('"@QX" after a space shows the thinking line until the answer; another user\'s actions are read-only lines', async () => {
    await scriptAssistant({ answerDelayMs: null, answers: [{ forUserId: ids.bruno, actions: [{ kind: 'send_message', target: 'Carla', text: 'Listo el envío' }] }] });
    const page = await assistantPage(browser());
    await page.goto(new URL(`/c/${ids.convOps}`, page.url()).toString());
    await page.waitForSelector('.conv .composer textarea');
    await write(page, 'hola@qx');
    await page.locator('.conv .msg', { hasText: 'hola@qx' }).waitFor();
    await expect(page.locator('.qx-thinking').count()).resolves.toBe(0);
    await write(page, 'hola @QX');
    await page.locator('.qx-thinking').waitFor();
    await expect(scriptAssistant({ answerHeld: true })).resolves.toEqual({ answered: 1 });
    const line = page.locator('.conv .qx-others li');
    await line.waitFor();
    await expect(line.textContent()).resolves.toBe('Para Bruno: Carla · Listo el envío');
    await expect(page.locator('.conv .qx-others button').count()).resolves.toBe(0);
    await expect(page.locator('.qx-thinking').count()).resolves.toBe(0);
    await page.context().close();
  });
});
