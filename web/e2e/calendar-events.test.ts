// Calendar events in Chromium against the double: the editor from a conversation, the detail with
// answers, comments, the .ics file and cancelling, the home page's list, and the event card and the
// upcoming list on the harness page, kept live by calendar.updated.
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join as pathJoin } from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { installStoppedClock } from './support/clock';
import { signInClean } from './support/features';
import { openHarness } from './support/harness';
import { resetService } from './frame-support';
import { addEvent, calendarPage, changeEvent, dialog, go, ids, plusMenu, serviceUrl, toasts } from './calendar-support';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
// 09:00 in Bogotá.
const MORNING = new Date('2026-12-16T14:00:00.000Z');
// The locale's times put no-break spaces inside "p. m.".
const plain = (text: string | null) => (text ?? '').replace(/\s/g, ' ');
const bodiesOf = async (method: string, prefix: string) =>
  (await service().requests(prefix)).filter((r) => r.method === method).map((r) => r.body as Record<string, unknown>);

describe('the event editor', () => {
  it('creates in a group with its human members, null empty fields, and an end past midnight on the next day', async () => {
    const page = await calendarPage(browser, { timezoneId: 'America/Bogota', time: MORNING });
    await go(page, `/c/${ids.convOps}`);
    await plusMenu(page, 'Agendar en el calendario');
    const editor = dialog(page);
    const boxes = editor.locator('.event-invitees label');
    await expect.poll(() => boxes.allTextContents()).toEqual(['Ana Restrepo', 'Bruno Salazar']);
    expect(await boxes.nth(0).locator('input').isDisabled()).toBe(true);
    expect(await boxes.nth(0).locator('input').isChecked()).toBe(true);
    expect(await boxes.nth(1).locator('input').isChecked()).toBe(true);
    const save = editor.getByRole('button', { name: 'Agendar' });
    await editor.getByLabel('Título').fill('C');
    expect(await save.isDisabled()).toBe(true);
    await editor.getByLabel('Título').fill('Cierre de mes');
    await editor.getByLabel('Fecha').fill('2026-12-17');
    await editor.getByLabel('Empieza').fill('23:00');
    await editor.getByLabel('Termina').fill('01:00');
    await service().clearRequests();
    await save.click();
    await expect.poll(() => editor.count()).toBe(0);
    await expect.poll(async () => (await toasts(page)).map(plain)).toContain('Cierre de mes · Jueves, 17 de diciembre · 11:00 p. m.–01:00 a. m.');
    const [body] = await bodiesOf('POST', `/api/v1/conversations/${ids.convOps}/events`);
    expect(body).toEqual({
      title: 'Cierre de mes',
      description: null,
      location: null,
      startsAt: '2026-12-18T04:00:00.000Z',
      endsAt: '2026-12-18T06:00:00.000Z',
      timezone: 'America/Bogota',
      inviteeIds: [ids.ana, ids.bruno],
      originMessageId: null,
    });
    // The double announces the new event in the chat, where its card shows it.
    await expect.poll(() => page.locator('.msg-card-row[data-slot="EventCard"] .event-card').first().textContent()).toContain('Cierre de mes');
    await page.context().close();
  });
});

describe('the event detail', () => {
  it('keeps a Madrid meeting on Madrid hours under Bogotá, answers, comments, exports and cancels', async () => {
    const { id } = await addEvent(ids.convOps, {
      title: 'Comité, cierre; Q4',
      startsAt: '2026-12-16T17:00:00.000Z',
      endsAt: '2026-12-16T18:00:00.000Z',
      timezone: 'Europe/Madrid',
      location: 'https://meet.google.com/abc-defg-hij',
    });
    const page = await calendarPage(browser, { timezoneId: 'America/Bogota', time: MORNING });
    const row = page.locator(`.today-events .event-row[data-event-id="${id}"]`);
    await expect.poll(() => row.textContent()).toContain('Comité, cierre; Q4');
    await row.click();
    const detail = dialog(page);
    await expect.poll(async () => plain(await detail.locator('.event-zone').textContent())).toBe('Hora del evento: 06:00 p. m.–07:00 p. m. (Europe/Madrid)');
    expect(plain(await detail.locator('.event-when').textContent())).toBe('Miércoles, 16 de diciembre · 12:00 p. m.–01:00 p. m.');
    const join = detail.locator('a.event-join');
    expect([await join.getAttribute('href'), await join.getAttribute('target'), await join.getAttribute('rel')]).toEqual([
      'https://meet.google.com/abc-defg-hij', '_blank', 'noopener noreferrer',
    ]);

    await service().clearRequests();
    await detail.getByRole('button', { name: '✓ Asistiré' }).click();
    await expect.poll(() => detail.getByRole('button', { name: '✓ Asistiré' }).getAttribute('aria-pressed')).toBe('true');
    expect(await bodiesOf('POST', `/api/v1/events/${id}/rsvp`)).toEqual([{ rsvp: 'yes' }]);

    const comment = detail.getByPlaceholder('Escribe un comentario…');
    await comment.fill('Llevo el informe');
    await comment.press('Enter');
    await expect.poll(() => detail.locator('.event-comment-list li').allTextContents()).toEqual(['Tú Llevo el informe']);
    expect(await comment.inputValue()).toBe('');

    const [download] = await Promise.all([page.waitForEvent('download'), detail.getByRole('button', { name: 'Descargar .ics' }).click()]);
    expect(download.suggestedFilename()).toBe('Comité-cierre-Q4.ics');
    const saved = pathJoin(await mkdtemp(pathJoin(tmpdir(), 'ics-')), 'event.ics');
    await download.saveAs(saved);
    const ics = await readFile(saved, 'utf8');
    const lines = ics.split('\r\n');
    expect(lines).toContain('SUMMARY:Comité\\, cierre\\; Q4');
    expect(lines).toContain('STATUS:CONFIRMED');
    expect(lines).toContain(`URL:${serviceUrl()}/c/${ids.convOps}`);
    expect(ics.replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);

    await detail.getByRole('button', { name: 'Editar' }).click();
    const editor = dialog(page);
    await expect.poll(() => editor.getByLabel('Empieza').inputValue()).toBe('18:00');
    expect(await editor.getByLabel('Termina').inputValue()).toBe('19:00');
    expect(await editor.getByLabel('Zona horaria').inputValue()).toBe('Europe/Madrid');
    await editor.getByRole('button', { name: 'Guardar cambios' }).click();
    await expect.poll(async () => (await bodiesOf('PATCH', `/api/v1/events/${id}`)).length).toBe(1);
    expect((await bodiesOf('PATCH', `/api/v1/events/${id}`))[0]).toMatchObject({ startsAt: '2026-12-16T17:00:00.000Z', endsAt: '2026-12-16T18:00:00.000Z', timezone: 'Europe/Madrid' });

    await row.click();
    const asked: string[] = [];
    page.once('dialog', (confirm) => {
      asked.push(confirm.message());
      void confirm.accept();
    });
    await dialog(page).getByRole('button', { name: 'Cancelar reunión' }).click();
    await expect.poll(() => dialog(page).locator('.notice').textContent()).toBe('Cancelada');
    expect(asked).toEqual(['¿Cancelar esta reunión? Se avisará en el grupo.']);
    expect((await service().requests(`/api/v1/events/${id}`)).some((r) => r.method === 'DELETE')).toBe(true);
    expect(await dialog(page).getByRole('button', { name: '✓ Asistiré' }).count()).toBe(0);
    await page.context().close();
  });
});

describe("today's meetings on the home page", () => {
  it('lists today by start time, and says so when there is nothing', async () => {
    const empty = await calendarPage(browser, { timezoneId: 'America/Bogota', time: MORNING });
    await expect.poll(() => empty.locator('.today-events').textContent()).toContain('Nada en tu agenda de hoy.');
    await empty.context().close();
    await addEvent(ids.convOps, { title: 'Tarde', startsAt: '2026-12-16T21:00:00.000Z', endsAt: '2026-12-16T22:00:00.000Z' });
    await addEvent(ids.convOps, { title: 'Mañana temprano', startsAt: '2026-12-17T13:00:00.000Z', endsAt: '2026-12-17T14:00:00.000Z' });
    await addEvent(ids.convOps, { title: 'Temprano', startsAt: '2026-12-16T15:00:00.000Z', endsAt: '2026-12-16T15:30:00.000Z' });
    const page = await calendarPage(browser, { timezoneId: 'America/Bogota', time: MORNING });
    await expect.poll(() => page.locator('.today-events .event-row b').allTextContents()).toEqual(['Temprano', 'Tarde']);
    await page.context().close();
  });
});

describe('the event card and the upcoming list', () => {
  async function harnessPage() {
    const context = await browser.newContext({ locale: 'es-CO', timezoneId: 'America/Bogota' });
    const { page } = await openHarness(browser, serviceUrl(), { context });
    await signInClean(page, serviceUrl());
    return page;
  }

  it('follows calendar.updated live and offers answers only while the meeting is ahead and standing', async () => {
    const soon = new Date(Date.now() + 3_600_000);
    const { id } = await addEvent(ids.convOps, {
      title: 'Comité',
      startsAt: soon.toISOString(),
      endsAt: new Date(soon.getTime() + 3_600_000).toISOString(),
      location: 'https://meet.google.com/abc-defg-hij',
    });
    const page = await harnessPage();
    await page.evaluate(({ eventId, creatorId }) => window.harness!.mountCalendar({ eventId, creatorId }), { eventId: id, creatorId: ids.bruno });
    const card = page.locator('.event-card');
    await expect.poll(() => card.locator('.small.muted').first().textContent()).toBe('📅 Bruno agendó una reunión');
    const join = card.locator('a.event-join');
    expect([await join.textContent(), await join.getAttribute('target'), await join.getAttribute('rel')]).toEqual(['📹 Unirme', '_blank', 'noopener noreferrer']);
    await card.getByRole('button', { name: '✓ Asistiré' }).click();
    await expect.poll(() => card.getByRole('button', { name: '✓ Asistiré' }).getAttribute('aria-pressed')).toBe('true');
    expect(await card.textContent()).toContain('1 de 2 asistirán');

    await changeEvent(id, { title: 'Comité movido', location: 'Sala 3' });
    await expect.poll(() => card.locator('.event-card-title').textContent()).toBe('Comité movido');
    expect(await card.locator('.event-place').textContent()).toBe('📍 Sala 3');
    await changeEvent(id, { cancelledAt: new Date().toISOString() });
    await expect.poll(() => card.locator('.small.muted').first().textContent()).toBe('📅 Bruno agendó una reunión · Cancelada');
    expect(await card.locator('.event-answers').count()).toBe(0);
    await changeEvent(id, { cancelledAt: null, startsAt: new Date(Date.now() - 7_200_000).toISOString(), endsAt: new Date(Date.now() - 3_600_000).toISOString() });
    await expect.poll(() => card.getAttribute('class')).toBe('event-card past');
    expect(await card.locator('.event-answers').count()).toBe(0);
    await page.context().close();
  });

  it('loads an hour back to sixty days ahead and lists at most five standing meetings', async () => {
    const base = Date.now();
    for (let n = 1; n <= 7; n++) {
      await addEvent(ids.convOps, { title: `Reunión ${n}`, startsAt: new Date(base + n * 86_400_000).toISOString(), endsAt: new Date(base + n * 86_400_000 + 1_800_000).toISOString() });
    }
    const cancelled = await addEvent(ids.convOps, { title: 'Cancelada', startsAt: new Date(base + 3_600_000).toISOString(), endsAt: new Date(base + 7_200_000).toISOString() });
    await changeEvent(cancelled.id, { cancelledAt: new Date().toISOString() });
    const page = await harnessPage();
    await installStoppedClock(page);
    const now = await page.evaluate(() => Date.now());
    await page.evaluate((id) => window.harness!.mountCalendar({ upcomingIn: id }), ids.convOps);
    const rows = page.locator('.upcoming-events .event-row b');
    await expect.poll(() => rows.allTextContents()).toEqual(['Reunión 1', 'Reunión 2', 'Reunión 3', 'Reunión 4', 'Reunión 5']);
    const [load] = (await service().requests('/api/v1/events?')).map((r) => new URL(r.url, serviceUrl()).searchParams);
    expect(load!.get('conversationId')).toBe(ids.convOps);
    expect(Date.parse(load!.get('from')!)).toBe(now - 3_600_000);
    expect(Date.parse(load!.get('to')!)).toBe(now + 5_184_000_000);
    expect(await page.locator('.upcoming-events h4').textContent()).toBe('Próximas reuniones · 5');
    await page.context().close();
  });
});
