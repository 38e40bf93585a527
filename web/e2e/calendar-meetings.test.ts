// Meeting providers in Chromium against the double: the consent trip bound to the tab's proof, and new
// meetings whose pending attempt survives an unclear answer and is retried under the same key.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double, type LoggedRequest } from './support/double';
import { resetService } from './frame-support';
import { calendarPage, connectMeeting, dialog, go, ids, plusMenu, serviceUrl, toasts } from './calendar-support';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
const LOST = 'Vuelve a conectar la cuenta desde este navegador.';
const google = (page: Page) => page.locator('#reuniones [data-provider="google"]');

/** From the settings page to the provider's consent page; answers the address the provider sends back to. */
async function toConsent(page: Page): Promise<string> {
  await google(page).getByRole('button', { name: 'Conectar' }).click();
  await page.waitForURL(/\/meetings\/provider\/google\/consent\?/);
  const allow = await page.locator('#allow').getAttribute('href');
  const back = await page.request.get(new URL(allow!, page.url()).href, { maxRedirects: 0 });
  expect(back.status()).toBe(302);
  return new URL(back.headers().location!, serviceUrl()).href;
}

async function settingsPage() {
  const page = await calendarPage(browser);
  await go(page, '/ajustes');
  await expect.poll(() => google(page).textContent()).toContain('Sin conectar');
  return page;
}

describe('connecting a provider', () => {
  it('comes back confirmed, without the query and without a history entry for it', async () => {
    const page = await settingsPage();
    await google(page).getByRole('button', { name: 'Conectar' }).click();
    await page.locator('#allow').click();
    await expect.poll(() => toasts(page)).toContain('Meet quedó conectado');
    expect(new URL(page.url()).search).toBe('');
    await expect.poll(() => google(page).textContent()).toContain('Conectada · ana@andes.test');
    await page.goBack();
    await page.waitForURL(/\/meetings\/provider\/google\/consent\?/);
    await page.context().close();
  });

  it('fails with the reconnect text in another tab, a second time, or after ten minutes', async () => {
    const page = await settingsPage();
    const back = await toConsent(page);
    const other = await page.context().newPage();
    await other.goto(back);
    await expect.poll(() => toasts(other)).toContain(LOST);
    await page.goto(back);
    await expect.poll(() => toasts(page)).toContain('Meet quedó conectado');
    await page.goto(back);
    await expect.poll(() => toasts(page)).toContain(LOST);
    await page.context().close();

    await connectMeeting('google', 'none');
    const late = await settingsPage();
    await late.clock.install();
    const lateBack = await toConsent(late);
    await late.clock.fastForward(600_001);
    await late.goto(lateBack);
    await expect.poll(() => toasts(late)).toContain(LOST);
    expect(await google(late).textContent()).toContain('Sin conectar');
    await late.context().close();
  });

  it('is refused by the service once a later connection replaced the proof', async () => {
    const page = await settingsPage();
    const first = await toConsent(page);
    await page.goBack();
    await expect.poll(() => google(page).textContent()).toContain('Sin conectar');
    // A later trip from this tab, as a mail account's would, leaves its own proof in place of the first.
    await google(page).getByRole('button', { name: 'Conectar' }).click();
    await page.waitForURL(/\/consent\?/);
    await service().clearRequests();
    await page.goto(first);
    await expect.poll(() => toasts(page)).toContain('Vuelve a conectar la cuenta desde este navegador.');
    const confirms = (await service().requests('/api/v1/meetings/connect/confirm')).map((r) => r.status);
    expect(confirms).toEqual([400]);
    expect(await google(page).textContent()).toContain('Sin conectar');
    await page.context().close();
  });
});

describe('a new meeting', () => {
  const posts = async () => (await service().requests('/api/v1/meetings')).filter((r: LoggedRequest) => r.method === 'POST' && new URL(r.url, serviceUrl()).pathname === '/api/v1/meetings');
  const attempts = (page: Page) => page.evaluate(() => localStorage.getItem('tolmur:meeting-attempts'));
  const failNext = (status: number, code: string, message = code) =>
    service().script({ method: 'POST', path: '/api/v1/meetings', status, error: { code, message } });

  async function meetingDialog(page: Page, item = 'Reunión ahora') {
    await plusMenu(page, item);
    const box = dialog(page);
    await expect.poll(() => box.locator('[aria-pressed="true"]').first().textContent()).toBe('🟢 Google Meet');
    return box;
  }

  async function chatPage(timezoneId?: string, time?: Date) {
    await connectMeeting('google');
    const page = await calendarPage(browser, { timezoneId, time });
    await go(page, `/c/${ids.convOps}`);
    await page.locator('button[aria-label="Adjuntar y crear"]').waitFor();
    return page;
  }

  it('keeps the attempt of a 503, shows it again uncertain, and retries under the same key', async () => {
    const page = await chatPage();
    let box = await meetingDialog(page);
    await box.getByLabel('Título').fill('Revisión de rutas');
    await service().clearRequests();
    await failNext(503, 'http_503');
    await box.getByRole('button', { name: '📹 Crear y compartir' }).click();
    await expect.poll(() => box.getByRole('button', { name: 'Revisar la misma reunión' }).count()).toBe(1);
    expect(await box.getByLabel('Título').isDisabled()).toBe(true);
    expect(JSON.parse((await attempts(page))!).attempts[ids.convOps]).toMatchObject({ title: 'Revisión de rutas', provider: 'google' });
    await page.keyboard.press('Escape');

    box = await meetingDialog(page);
    expect(await box.textContent()).toContain('El proveedor puede haber creado la reunión.');
    expect(await box.getByLabel('Título').inputValue()).toBe('Revisión de rutas');
    await box.getByRole('button', { name: 'Revisar la misma reunión' }).click();
    await expect.poll(() => box.getAttribute('aria-label')).toBe('📹 Reunión creada');
    expect(await box.locator('.meeting-url').textContent()).toMatch(/^https:\/\/meet\.google\.com\//);
    const [failed, retried] = (await posts()).map((r) => r.body as Record<string, unknown>);
    expect(retried).toEqual(failed);
    expect(await attempts(page)).toBe(JSON.stringify({ userId: ids.ana, attempts: {} }));
    await page.context().close();
  });

  it.each([
    ['a 400 forgets the attempt and unlocks the fields', { status: 400, error: { code: 'invalid_request', message: 'title is required' } }, false],
    ['an answer other than "created" is uncertain', { status: 200, body: { status: 'pending' } }, true],
  ])('%s', async (_name, answer, uncertain) => {
    const page = await chatPage();
    const box = await meetingDialog(page);
    await service().script({ method: 'POST', path: '/api/v1/meetings', ...answer });
    await box.getByRole('button', { name: '📹 Crear y compartir' }).click();
    await expect.poll(() => box.locator('[role=alert]').count()).toBe(1);
    expect(await box.getByLabel('Título').isDisabled()).toBe(uncertain);
    expect(Boolean(JSON.parse((await attempts(page))!).attempts[ids.convOps])).toBe(uncertain);
    await page.context().close();
  });

  it('reloads the connections when the provider asks for a new consent', async () => {
    const page = await chatPage();
    const box = await meetingDialog(page);
    await connectMeeting('google', 'reconnect');
    await service().clearRequests();
    await box.getByRole('button', { name: '📹 Crear y compartir' }).click();
    await expect.poll(() => box.locator('[role=alert]').textContent()).toBe('Vuelve a conectar la cuenta del proveedor');
    await expect.poll(() => box.textContent()).toContain('El permiso venció o se revocó: vuelve a conectar');
    expect((await service().requests('/api/v1/meetings/connections')).length).toBe(1);
    expect(await box.getByRole('button', { name: 'Volver a conectar' }).count()).toBe(1);
    await page.context().close();
  });

  it('asks for a future start 61 s in the past', async () => {
    const page = await chatPage('America/Bogota', new Date('2026-12-16T14:00:00.000Z'));
    await page.clock.pauseAt(new Date('2026-12-16T14:01:01.000Z'));
    const box = await meetingDialog(page, 'Agendar reunión con enlace');
    await box.getByLabel('Fecha').fill('2026-12-16');
    await box.getByLabel('Empieza').fill('09:00');
    await expect.poll(() => box.textContent()).toContain('Elige una hora en el futuro.');
    expect(await box.getByRole('button', { name: '📹 Crear y compartir' }).isDisabled()).toBe(true);
    await box.getByLabel('Empieza').fill('09:05');
    await expect.poll(() => box.textContent()).not.toContain('Elige una hora en el futuro.');
    expect(await box.getByRole('button', { name: '📹 Crear y compartir' }).isDisabled()).toBe(false);
    await page.context().close();
  });
});
