// Sending later from the composer and the scheduled page, and reminders from a message's menu to the
// alerts page, with the page's clock stopped where times matter.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { messageId } from './support/features';
import { installStoppedClock } from './support/clock';
import { area, asAna, clockAt, composerBrowser, fire, ids, menuItem, mine, openChat, requestsTo, service, stored, toast, waitForMine } from './composer-support';
import { socketConnected } from './support/socket';

const browserOf = composerBrowser();
const conv = ids.convPuerto;
const strip = (page: Page) => page.locator('.sched-strip');
/** Moves inside the page, as its own links do: the page's clock and loaded data stay. */
const moveTo = (page: Page, path: string) =>
  page.evaluate((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
const scheduleButton = (page: Page) => page.locator('.composer button[aria-label="Programar envío"]');

describe('sending later', () => {
  it('offers 11:10 first at 10:07; scheduling clears the composer and undo cancels it and brings text and reply back', async () => {
    const page = await openChat(browserOf(), conv);
    await clockAt(page, 10, 7);
    await page.locator(`#msg-${conv}-2`).click({ button: 'right' });
    await menuItem(page, 'Responder').click();
    await page.locator('.composer-reply').waitFor();
    await area(page).fill('sale a las once');
    await scheduleButton(page).click();
    const first = page.locator('.ctx-item:not([disabled])').first();
    expect(await first.textContent()).toContain('11:10');
    await first.click();
    await expect.poll(() => area(page).inputValue()).toBe('');
    expect(await page.locator('.composer-reply').count()).toBe(0);
    // The composer clears before the request leaves: wait for the double to have it.
    await expect.poll(async () => (await requestsTo('POST', `/api/v1/conversations/${conv}/scheduled`)).length).toBe(1);
    const [posted] = await requestsTo('POST', `/api/v1/conversations/${conv}/scheduled`);
    expect(posted.body).toMatchObject({ body: 'sale a las once', replyTo: messageId(conv, 2) });

    const undo = toast(page, /^🕒 Programado para/);
    await undo.locator('button', { hasText: 'Deshacer' }).click();
    await expect.poll(() => area(page).inputValue()).toBe('sale a las once');
    await page.locator('.composer-reply').waitFor();
    await expect.poll(async () => (await requestsTo('DELETE', '/api/v1/scheduled/')).length).toBe(1);
    await page.context().close();
  });

  it.each([
    ['fails', true],
    ['is undone', false],
  ])('a message scheduled that %s comes back with its mention and reply, and then names the person', async (_, fails) => {
    const { id: chat } = (await control('/__test/conversations', { name: 'Mesa comercial', memberIds: [ids.ana, ids.carla], adminIds: [ids.ana] })) as { id: string };
    await control(`/__test/conversations/${chat}/seed`, { messages: [{ authorId: ids.carla, body: '¿y la muestra?' }] });
    if (fails) await service().script({ method: 'POST', path: `/api/v1/conversations/${chat}/scheduled`, status: 500, error: { code: 'boom', message: 'x' } });
    const page = await openChat(browserOf(), chat);
    await page.locator(`#msg-${chat}-1`).click({ button: 'right' });
    await menuItem(page, 'Responder').click();
    await area(page).pressSequentially('@ca');
    await page.locator('.mention-picker').waitFor();
    await page.keyboard.press('Enter');
    await area(page).pressSequentially('mañana');
    await scheduleButton(page).click();
    await page.locator('.ctx-item:not([disabled])').first().click();
    if (!fails) await toast(page, /^🕒 Programado para/).locator('button', { hasText: 'Deshacer' }).click();
    await expect.poll(() => area(page).inputValue()).toBe('@Carla Mejía mañana');
    await page.locator('.composer-reply').waitFor();
    expect(await page.locator('.composer-marks mark.is-mention').allTextContents()).toEqual(['@Carla Mejía']);
    await area(page).press('Enter');
    const [sent] = await waitForMine(chat);
    expect(sent.mentions).toEqual([{ userId: ids.carla, start: 0, length: 12 }]);
    expect(sent.replyTo).toBe((await stored(chat))[0]!.id);
    await page.context().close();
  });

  it('the strip counts and names the next, goes when sent, and warns of a failed one', async () => {
    const page = await openChat(browserOf(), conv);
    const { inAnHour, sameDay } = await page.evaluate(() => {
      const now = new Date();
      const later = new Date(now.getTime() + 3_600_000);
      return { inAnHour: later.toISOString(), sameDay: later.getDate() === now.getDate() };
    });
    const one = (await asAna('POST', `/api/v1/conversations/${conv}/scheduled`, { body: 'primero', sendAt: inAnHour })) as { id: string };
    await page.reload();
    // An hour from now is tomorrow once the test runs after 23:00.
    const day = sameDay ? 'hoy' : 'mañana';
    await expect.poll(() => strip(page).textContent()).toMatch(new RegExp(`^🕒 1 mensaje programado aquí · el próximo ${day} a las .+Ver$`));
    // The sending is told on the socket: the page must be connected to hear it.
    await socketConnected(page);
    await fire({ scheduledId: one.id });
    await expect.poll(() => strip(page).count()).toBe(0);
    await waitForMine(conv);
    await page.locator('.msg-body', { hasText: 'primero' }).waitFor();

    const two = (await asAna('POST', `/api/v1/conversations/${conv}/scheduled`, { body: 'segundo', sendAt: inAnHour })) as { id: string };
    await page.reload();
    await strip(page).waitFor();
    await socketConnected(page);
    await fire({ scheduledId: two.id, fail: true, error: 'Sin permiso' });
    await expect.poll(() => strip(page).textContent()).toMatch(/^⚠ 1 sin enviar/);
    expect(await strip(page).getAttribute('class')).toContain('is-failed');
    await page.context().close();
  });

  it('cancelling one due in a minute and undoing it schedules it two minutes ahead', async () => {
    await asAna('POST', `/api/v1/conversations/${conv}/scheduled`, { body: 'en un minuto', sendAt: new Date(Date.now() + 60_000).toISOString() });
    const page = await openChat(browserOf(), conv);
    await installStoppedClock(page);
    const at = await page.evaluate(() => Date.now());
    await moveTo(page, '/programados');
    await page.locator('.sched-card').waitFor();
    await page.locator('.sched-card button', { hasText: 'Cancelar envío' }).click();
    await toast(page, 'Envío cancelado').locator('button', { hasText: 'Deshacer' }).click();
    await expect.poll(async () => (await requestsTo('POST', `/api/v1/conversations/${conv}/scheduled`)).length).toBe(1);
    const [again] = await requestsTo('POST', `/api/v1/conversations/${conv}/scheduled`);
    expect(Date.parse((again.body as { sendAt: string }).sendAt)).toBe(at + 120_000);
    expect(await mine(conv)).toEqual([]);
    await page.context().close();
  });
});

describe('reminders', () => {
  it('the menu\'s "in 1 hour" sets one with the message\'s first 120 characters as its note', async () => {
    const long = `${'r'.repeat(130)}`;
    await control(`/__test/conversations/${ids.convOps}/seed`, { messages: [{ authorId: ids.bruno, body: long }] });
    const page = await openChat(browserOf(), ids.convOps);
    const at = await clockAt(page, 9, 0);
    await page.locator(`#msg-${ids.convOps}-1`).click({ button: 'right' });
    await menuItem(page, 'Recordarme').click();
    await menuItem(page, 'En 1 hora').click();
    await toast(page, /^Te lo recuerdo/).waitFor();
    const [posted] = await requestsTo('POST', '/api/v1/reminders');
    const [seeded] = await stored(ids.convOps);
    expect(posted.body).toEqual({ conversationId: ids.convOps, messageId: seeded.id, note: long.slice(0, 120), remindAt: new Date(at + 3_600_000).toISOString() });
    await page.context().close();
  });

  it('the alerts page splits due from upcoming, turns a card due on time, snoozes an hour, completes, and skips left conversations', async () => {
    const { id: left } = (await control('/__test/conversations', { name: 'Ya no estoy', memberIds: [ids.ana, ids.bruno] })) as { id: string };
    const iso = (ms: number) => new Date(Date.now() + ms).toISOString();
    await asAna('POST', '/api/v1/reminders', { conversationId: conv, messageId: null, note: 'vencido', remindAt: iso(-60_000) });
    await asAna('POST', '/api/v1/reminders', { conversationId: conv, messageId: null, note: 'pronto', remindAt: iso(120_000) });
    await asAna('POST', '/api/v1/reminders', { conversationId: left, messageId: null, note: 'de otro chat', remindAt: iso(-60_000) });
    await asAna('DELETE', `/api/v1/conversations/${left}/members/${ids.ana}`);
    const page = await openChat(browserOf(), conv);
    await installStoppedClock(page);
    await moveTo(page, '/alertas');
    const cards = page.locator('.rem-card');
    await expect.poll(() => cards.count()).toBe(2);
    await page.locator('[role=tab]', { hasText: 'Por atender' }).click();
    expect(await cards.allTextContents()).toEqual([expect.stringContaining('vencido')]);
    await page.locator('[role=tab]', { hasText: 'Próximos' }).click();
    expect(await cards.allTextContents()).toEqual([expect.stringContaining('pronto')]);

    await page.locator('[role=tab]', { hasText: 'Todos' }).click();
    const soon = cards.filter({ hasText: 'pronto' });
    expect(await soon.getAttribute('class')).not.toContain('is-due');
    await page.clock.runFor(150_000);
    await expect.poll(() => soon.getAttribute('class')).toContain('is-due');

    await soon.locator('button', { hasText: 'Posponer' }).click();
    await expect.poll(async () => (await requestsTo('POST', '/api/v1/reminders/')).length).toBe(1);
    const [snooze] = await requestsTo('POST', '/api/v1/reminders/');
    const now = await page.evaluate(() => Date.now());
    expect(Date.parse((snooze.body as { until: string }).until)).toBe(now + 3_600_000);

    await cards.filter({ hasText: 'vencido' }).locator('button', { hasText: 'Hecho' }).click();
    await expect.poll(() => cards.count()).toBe(1);
    await page.context().close();
  });
});
