// The cards system notices become: the confetti and sad effects of a task done or missed (on the harness
// page, as the chat hides task notices until its activity switch is on), played once per message and
// never for history or with reduced motion; the actions of a missed task in the chat; and a live notice
// of a meeting today reaching the open chat.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { asAna, openChat } from './composer-support';
import { conversationBrowser } from './conversation-support';
import { jump, menuItem, row, seedMessages, toast, waitForRequests } from './messages-support';
import { installStoppedClock, stopClockSoon } from './support/clock';
import { signInClean } from './support/features';
import { gotoHarness, openHarness } from './support/harness';
import { ids, seedTask, service } from './tasks-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;

let nextId = 0;
/** A system message of the chat with a notice's body; each call is a message of its own. */
function notice(body: Record<string, unknown>) {
  nextId += 1;
  const id = `${Date.now().toString(36)}-${nextId}`;
  return { id, conversationId: conv, seq: nextId, kind: 'system', authorId: ids.bruno, body: JSON.stringify(body), createdAt: new Date().toISOString() };
}

async function harnessPage() {
  const { context, page } = await openHarness(browserOf(), serviceUrl(), { initScript: () => localStorage.setItem('brondix:lang', 'es') });
  await signInClean(page, serviceUrl());
  return { context, page };
}

const mountCards = (page: Page, messages: ReturnType<typeof notice>[], live: boolean) =>
  page.evaluate(([list, isLive]) => window.harness!.mountNoticeCards(list as never, isLive as boolean), [messages, live] as const);

const count = (page: Page, selector: string) => page.locator(selector).count();
const remembered = (page: Page, id: string) => page.evaluate((key) => localStorage.getItem(key), `brondix:fx:${id}`);

describe('the effects of task notices', () => {
  it('celebrate a live task done with one burst gone after 1200 ms, and only once per message across reloads', async () => {
    const task = await seedTask({ title: 'Cargar el camión', status: 'done' });
    const { context, page } = await harnessPage();
    await installStoppedClock(page);
    const done = notice({ k: 'issue.done', issueId: task.id, byName: 'Bruno' });
    await mountCards(page, [done], true);
    await page.locator('[data-notice="issue.done"] .task-card').waitFor();
    // The burst starts after the card's first paint; the stopped clock keeps it from ending meanwhile.
    await expect.poll(() => count(page, '.fx-canvas')).toBe(1);
    await page.clock.runFor(1100);
    expect(await count(page, '.fx-canvas')).toBe(1);
    await page.clock.runFor(200);
    expect(await count(page, '.fx-canvas')).toBe(0);
    expect(await remembered(page, done.id)).toBe('1');
    expect(await page.locator('[data-notice="issue.done"]').textContent()).toContain('✅ Bruno completó la tarea');

    // After a reload the same message stays quiet; another one, live too, still celebrates.
    await page.clock.resume();
    await gotoHarness(page, serviceUrl());
    await signInClean(page, serviceUrl());
    // Stopped again, so that a slow moment cannot let the new burst end before it is counted.
    await stopClockSoon(page);
    await mountCards(page, [done, notice({ k: 'issue.done', issueId: task.id, byName: 'Bruno' })], true);
    await expect.poll(() => count(page, '.fx-canvas')).toBe(1);
    await expect.poll(() => count(page, '[data-notice="issue.done"]')).toBe(2);
    expect(await count(page, '.fx-canvas')).toBe(1);
    await context.close();
  });

  it('never play for cards from history, and a live missed task gets the sad face once', async () => {
    const task = await seedTask({ title: 'Pagar la aduana', dueDate: '2026-01-05' });
    const { context, page } = await harnessPage();
    const past = [notice({ k: 'issue.done', issueId: task.id, byName: 'Bruno' }), notice({ k: 'issue.overdue', issueId: task.id, title: 'Pagar la aduana', dueDate: '2026-01-05' })];
    await mountCards(page, past, false);
    const missed = notice({ k: 'issue.overdue', issueId: task.id, title: 'Pagar la aduana', dueDate: '2026-01-05' });
    await mountCards(page, [missed], true);
    await expect.poll(() => count(page, '.fx-sad')).toBe(1);
    expect(await count(page, '.fx-canvas')).toBe(0);
    expect(await Promise.all(past.map((m) => remembered(page, m.id)))).toEqual([null, null]);
    expect(await page.locator('[data-notice="issue.overdue"]').first().textContent()).toContain('😢 No cumplimos: Pagar la aduana venció el 5 de ene');
    await page.locator('.fx-sad').waitFor({ state: 'detached' });
    await context.close();
  });

  it('stay still when the user prefers reduced motion', async () => {
    const task = await seedTask({ title: 'Revisar frenos', dueDate: '2026-01-05' });
    const { context, page } = await harnessPage();
    await page.emulateMedia({ reducedMotion: 'reduce' });
    const live = [notice({ k: 'issue.done', issueId: task.id, byName: 'Bruno' }), notice({ k: 'issue.overdue', issueId: task.id, title: 'Revisar frenos', dueDate: '2026-01-05' })];
    await mountCards(page, live, true);
    // Each card had its one chance: the message is remembered, and nothing moved.
    await expect.poll(() => Promise.all(live.map((m) => remembered(page, m.id)))).toEqual(['1', '1']);
    expect([await count(page, '.fx-canvas'), await count(page, '.fx-sad')]).toEqual([0, 0]);
    await context.close();
  });
});

describe('a missed task in the chat', () => {
  it('moves, reassigns and completes from its card; a failure toasts and leaves the card; a task done meanwhile offers nothing', async () => {
    const late = await seedTask({ title: 'Pagar la aduana', dueDate: '2026-01-05', ownerId: ids.ana });
    const picked = await seedTask({ title: 'Renovar la póliza', dueDate: '2026-01-06', ownerId: ids.ana });
    const finished = await seedTask({ title: 'Lavar la flota', dueDate: '2026-01-07', status: 'done' });
    const overdue = (t: { id: string }, title: string) => ({ kind: 'system', body: JSON.stringify({ k: 'issue.overdue', issueId: t.id, title, dueDate: '2026-01-05' }) });
    await seedMessages([{ body: 'Buenos días' }, overdue(late, 'Pagar la aduana'), overdue(picked, 'Renovar la póliza'), overdue(finished, 'Lavar la flota')]);
    const page = await openChat(browserOf(), conv);
    const card = page.locator(`${row(2)} .overdue-actions`);
    await jump(page, 2);
    await card.waitFor();

    await card.locator('button', { hasText: 'Reasignar' }).click();
    expect(await page.locator('.ctx-item').allTextContents()).toEqual(['Bruno Salazar']);
    await menuItem(page, 'Bruno Salazar').click();
    expect((await waitForRequests('PATCH', `/api/v1/issues/${late.id}`, 1))[0].body).toEqual({ ownerId: ids.bruno });
    await toast(page, 'Ahora la lleva Bruno Salazar').waitFor();

    await service().script({ method: 'PATCH', path: `/api/v1/issues/${late.id}`, status: 500, error: { code: 'internal', message: 'No se pudo guardar' } });
    await card.locator('button', { hasText: 'Marcar como hecha' }).click();
    await toast(page, 'No se pudo guardar').waitFor();
    expect(await card.isVisible()).toBe(true);

    const dates = await page.evaluate(() => {
      const key = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      const now = new Date();
      const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
      return { key: key(tomorrow), shown: new Intl.DateTimeFormat('es-CO', { day: 'numeric', month: 'short' }).format(tomorrow) };
    });
    await card.locator('button', { hasText: 'Nueva fecha' }).click();
    const items = await page.locator('.ctx-item').allTextContents();
    expect(items.map((text) => text.split(' · ')[0])).toEqual(['Hoy', 'Mañana', 'El lunes', '📅Elegir fecha…']);
    expect(items[1]).toBe(`Mañana · ${dates.shown}`);
    await menuItem(page, 'Mañana').click();
    expect((await waitForRequests('PATCH', `/api/v1/issues/${late.id}`, 3))[2].body).toEqual({ dueDate: dates.key });
    await toast(page, `Nueva fecha: ${dates.shown}`).waitFor();
    // No longer overdue: the card keeps its banner and loses its actions.
    await card.waitFor({ state: 'detached' });

    await jump(page, 3);
    await page.locator(`${row(3)} .overdue-actions button`, { hasText: 'Nueva fecha' }).click();
    await menuItem(page, 'Elegir fecha…').click();
    const picker = page.locator('.modal', { hasText: 'Nueva fecha límite' });
    const field = picker.locator('input[type="date"]');
    expect(await field.inputValue()).toBe(dates.key);
    await field.fill('');
    expect(await picker.locator('button[type="submit"]').isDisabled()).toBe(true);
    await field.fill('2027-02-03');
    await picker.locator('button[type="submit"]').click();
    expect((await waitForRequests('PATCH', `/api/v1/issues/${picked.id}`, 1))[0].body).toEqual({ dueDate: '2027-02-03' });

    await jump(page, 4);
    await page.locator(`${row(4)} .task-card`).waitFor();
    expect(await count(page, `${row(4)} .overdue-actions`)).toBe(0);
    await page.context().close();
  });

  it('shows a live notice of a meeting today as its card', async () => {
    await seedMessages([{ body: 'Hola' }]);
    const page = await openChat(browserOf(), conv);
    const start = new Date(Date.now() + 3_600_000);
    const event = (await asAna('POST', `/api/v1/conversations/${conv}/events`, {
      title: 'Cierre del día',
      startsAt: start.toISOString(),
      endsAt: new Date(start.getTime() + 1_800_000).toISOString(),
      timezone: 'America/Bogota',
    })) as { id: string };
    // The meeting's own announcement arrives first, through the same live channel.
    await page.locator(`${row(2)} .event-card`).waitFor();
    await control(`/__test/conversations/${conv}/events`, { authorId: ids.bruno, kind: 'system', body: JSON.stringify({ k: 'event.today', eventId: event.id, startsAt: start.toISOString() }) });
    const card = page.locator(`${row(3)}[data-notice="event.today"]`);
    await card.locator('.event-card').waitFor();
    await expect.poll(() => card.textContent()).toContain('Cierre del día');
    const time = await page.evaluate((iso) => new Intl.DateTimeFormat('es-CO', { hour: '2-digit', minute: '2-digit' }).format(new Date(iso)), start.toISOString());
    expect(await card.textContent()).toContain(`Hoy a las ${time}`);
    await page.context().close();
  });
});
