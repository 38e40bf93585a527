// The mention inbox of the sidebar: the unanswered filter and its stored switch, the inline reply that
// answers in place and moves on, and the line shown once nothing waits.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { composerBrowser, ids, requestsTo, stored, toast } from './composer-support';
import { control } from './frame-support';
import { layoutPage } from './layout-support';
import { convs } from './support/conversations';

const browserOf = composerBrowser();
const entries = (page: Page) => page.locator('.mentions-inbox .mention-entry');
const ago = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
const toAna = '@Ana Restrepo';
const mention = { userId: ids.ana, start: 0, length: toAna.length };

async function seedMentions() {
  await control(`/__test/conversations/${convs.ops}/seed`, {
    messages: [
      { authorId: ids.bruno, body: `${toAna} ¿revisas la ruta?`, mentions: [mention], topicId: 'ventas', createdAt: ago(10) },
      { authorId: ids.bruno, body: 'hola', createdAt: ago(9) },
    ],
    topics: [{ id: 'ventas', name: 'Ventas' }],
    reads: { [ids.ana]: 0 },
  });
  await control(`/__test/conversations/${convs.puerto}/seed`, {
    messages: [
      { authorId: ids.carla, body: 'antes', createdAt: ago(8) },
      { authorId: ids.carla, body: `${toAna} ¿y el precio?`, mentions: [mention], createdAt: ago(5) },
    ],
    reads: { [ids.ana]: 1 },
  });
}

async function openInbox(page: Page) {
  const filter = page.locator('.side-filters button', { hasText: 'Menciones' });
  // The sidebar keeps its filter across reloads.
  if ((await filter.getAttribute('aria-pressed')) !== 'true') await filter.click();
  await page.locator('.mentions-inbox').waitFor();
}

describe('the mention inbox', () => {
  it('lists my unanswered mentions newest first and keeps the filter switch in storage', async () => {
    await seedMentions();
    const page = await layoutPage(browserOf());
    await openInbox(page);
    await expect.poll(() => entries(page).count()).toBe(2);
    expect(await entries(page).locator('.mention-body').allTextContents()).toEqual([
      expect.stringContaining('¿y el precio?'),
      expect.stringContaining('¿revisas la ruta?'),
    ]);
    expect(await entries(page).first().locator('.mention-place').textContent()).toContain('Despachos al puerto');
    expect(await entries(page).first().evaluate((el) => el.classList.contains('is-unread'))).toBe(true);
    expect((await requestsTo('GET', '/api/v1/mentions')).at(-1)!.url).toContain('pending=1');

    await page.locator('.mentions-switch button', { hasText: 'Todas' }).click();
    await expect.poll(async () => (await requestsTo('GET', '/api/v1/mentions')).at(-1)!.url.includes('pending')).toBe(false);
    expect(await page.evaluate(() => localStorage.getItem('brondix:mentions:pending'))).toBe('0');
    await page.reload();
    await openInbox(page);
    expect(await page.locator('.mentions-switch button[aria-pressed="true"]').textContent()).toBe('Todas');

    await page.locator('.mentions-inbox input').fill('zzz');
    await page.locator('.mentions-state', { hasText: 'Ninguna mención coincide con la búsqueda' }).waitFor();
    await page.context().close();
  });

  it('answers inline as a reply in the message’s topic, marks it read, moves on, and says all is done after the reload', async () => {
    await seedMentions();
    const page = await layoutPage(browserOf());
    await openInbox(page);
    await expect.poll(() => entries(page).count()).toBe(2);
    const [puertoMention] = (await stored(convs.puerto)).filter((m) => m.seq === 2);
    const [opsMention] = (await stored(convs.ops)).filter((m) => m.seq === 1);

    await entries(page).first().locator('.mention-reply').click();
    await page.keyboard.type('Sí, ya va');
    await page.keyboard.press('Enter');
    await toast(page, 'Respuesta enviada en Despachos al puerto').waitFor();
    // The reply box moved to the next entry, ready to write.
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.mention-entry')?.textContent ?? '')).toContain('¿revisas la ruta?');
    await expect.poll(async () => (await stored(convs.puerto)).filter((m) => m.authorId === ids.ana).map((m) => [m.body, m.replyTo, m.topicId])).toEqual([['Sí, ya va', puertoMention.id, null]]);
    await expect.poll(async () => (await requestsTo('POST', `/api/v1/conversations/${convs.puerto}/read`)).map((r) => r.body)).toEqual([{ seq: 2 }]);

    await page.keyboard.type('Reviso');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await stored(convs.ops)).filter((m) => m.authorId === ids.ana).map((m) => [m.body, m.replyTo, m.topicId])).toEqual([['Reviso', opsMention.id, 'ventas']]);
    await page.locator('.mentions-state', { hasText: '¡Todo respondido! No tienes menciones pendientes.' }).waitFor();
    expect(await entries(page).count()).toBe(0);
    await page.context().close();
  });
});
