// Reactions on a message: the look reaction's reminder time, the done reaction closing it and
// offering to close the task, a failed reaction, organizations without reaction actions, and the
// chips when someone else reacts.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { overrideBootstrap } from './layout-support';
import { messageId } from './support/features';
import { asAna, clockAt, composerBrowser, ids, menuItem, openChat, requestsTo, service, toast } from './composer-support';

const browserOf = composerBrowser();
const conv = ids.convPuerto;
const mid = messageId(conv, 2);
const row = (page: Page) => page.locator(`#msg-${conv}-2`);

async function reactFromMenu(page: Page, emoji: string) {
  await row(page).click({ button: 'right' });
  await menuItem(page, 'Reaccionar').click();
  await menuItem(page, emoji).click();
}

const lookBodies = async () => (await requestsTo('PUT', `/api/v1/messages/${mid}/reactions/`)).map((r) => r.body as { remindAt?: string } | null);

describe('the look reaction', () => {
  it.each([
    [17, 30, 'the next morning at 09:00', (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1, 9).getTime()],
    [14, 0, 'three hours later', (d: Date) => d.getTime() + 3 * 3_600_000],
  ])('at %i:%i reminds %s', async (hour, minute, _when, expected) => {
    const page = await openChat(browserOf(), conv);
    const at = await clockAt(page, hour, minute);
    await reactFromMenu(page, '👀');
    await toast(page, /^👀 Te lo recuerdo el /).waitFor();
    const [body] = await lookBodies();
    expect(Date.parse(body!.remindAt!)).toBe(expected(new Date(at)));
    await page.context().close();
  });

  it('✅ afterwards closes it, and a task from the message is offered for closing', async () => {
    const page = await openChat(browserOf(), conv);
    await reactFromMenu(page, '👀');
    await toast(page, /^👀 Te lo recuerdo/).waitFor();
    const issue = (await asAna('POST', `/api/v1/conversations/${conv}/issues`, { title: 'Revisar la ruta', originMessageId: mid })) as { id?: string; issue?: { id: string } };
    const issueId = issue.issue?.id ?? issue.id!;
    await reactFromMenu(page, '✅');
    await toast(page, 'Listo: cerré tu recordatorio').waitFor();
    const offer = toast(page, /¿Cerrar también la tarea/);
    await offer.locator('button', { hasText: 'Cerrar tarea' }).click();
    await toast(page, 'Tarea cerrada').waitFor();
    const patches = await requestsTo('PATCH', `/api/v1/issues/${issueId}`);
    expect(patches.map((r) => r.body)).toEqual([{ status: 'done' }]);
    await page.context().close();
  });
});

describe('chips', () => {
  it('a refused reaction comes back off with a toast; Carla\'s after mine counts two and names us both', async () => {
    const page = await openChat(browserOf(), conv);
    await service().script({ method: "PUT", path: `/api/v1/messages/${mid}/reactions/*`, status: 500, error: { code: 'internal', message: 'Falló la reacción' } });
    await reactFromMenu(page, '👍');
    await toast(page, 'Falló la reacción').waitFor();
    await expect.poll(() => row(page).locator('.reaction-chip:not(.reaction-add)').count()).toBe(0);

    // Carla reacts once my own answer is in, so the page never holds an answer older than her change.
    const answered = page.waitForResponse((r) => r.url().includes(`/messages/${mid}/reactions/`) && r.request().method() === 'PUT');
    await reactFromMenu(page, '👍');
    await answered;
    await row(page).locator('.reaction-chip.mine').waitFor();
    await control(`/__test/messages/${mid}/reactions`, { userId: ids.carla, emoji: '👍' });
    const chip = row(page).locator('.reaction-chip.mine');
    await expect.poll(() => chip.textContent()).toBe('👍 2');
    expect(await chip.getAttribute('title')).toBe('Tú y Carla Mejía (Caribe Textiles)');
    await page.context().close();
  });

  it('without reaction actions 👀 is a plain reaction: no hints, no time', async () => {
    const organizations = ((await asAna('GET', '/api/v1/bootstrap')) as { organizations: Record<string, unknown>[] }).organizations;
    await overrideBootstrap({ fields: { organizations: organizations.map((o) => ({ ...o, reactionActions: false })) } });
    const page = await openChat(browserOf(), conv);
    await row(page).click({ button: 'right' });
    await menuItem(page, 'Reaccionar').click();
    expect(await page.locator('.ctx-item', { hasText: 'Lo reviso' }).count()).toBe(0);
    await menuItem(page, '👀').click();
    await row(page).locator('.reaction-chip.mine').waitFor();
    await expect.poll(async () => (await lookBodies()).length).toBe(1);
    expect((await lookBodies())[0]?.remindAt).toBeUndefined();
    await page.context().close();
  });
});
