// The public booking site in Chromium against the double, without a session, in Bogotá on 16 December
// 2026: the page's language on requests, the trap field, months that open by themselves, the guest's
// zone, the confirmation's file and manage address, a booking host, and a booking already past.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { chromiumOptions } from './support/chromium';
import { double } from './support/double';
import { control, newContext, resetService, serviceUrl } from './frame-support';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
const NOW = new Date('2026-12-16T15:00:00.000Z');
const HOSTS = [{ id: 'h1', name: 'Ana Restrepo' }, { id: 'h2', name: 'Bruno Salazar' }];

const putPage = (slug: string, fields: Record<string, unknown>) => control(`/__test/booking-pages/${slug}`, { title: 'Asesoría', durationMin: 30, hosts: HOSTS, orgName: 'Andes Logística', ...fields }, 'PUT');
// Both /book and /booking.
const logged = () => service().requests('/api/v1/book');

async function guestPage(path: string, options: { context?: BrowserContext; origin?: string } = {}): Promise<Page> {
  const context = options.context ?? (await newContext(browser, { timezoneId: 'America/Bogota' }));
  await context.clock.install({ time: NOW });
  const page = await context.newPage();
  await page.goto((options.origin ?? serviceUrl()) + path);
  return page;
}

const monthTitle = (page: Page) => page.locator('.bk-month-title').textContent();
const openDays = (page: Page) => page.locator('.bk-day:not([disabled])').evaluateAll((days) => days.map((d) => d.getAttribute('data-date')));

async function fillGuest(page: Page, trap = ''): Promise<void> {
  await page.getByLabel('Nombre').fill(' Laura Gómez ');
  await page.getByLabel('Correo').fill('laura@cliente.test');
  if (trap) await page.locator('.bk-trap').fill(trap, { force: true });
}

describe('booking from a page', () => {
  it('books a time: language on the GETs only, no trap field when empty, the file and the manage address', async () => {
    await putPage('asesoria', { slots: ['2026-12-17T14:00:00.000Z', '2026-12-17T15:00:00.000Z'] });
    const page = await guestPage('/cita/asesoria');
    await expect.poll(() => page.title()).toBe('Asesoría · tolmur');
    await expect.poll(() => openDays(page)).toEqual(['2026-12-17']);
    expect(await page.locator('.bk-info').textContent()).toContain('Con Ana Restrepo, Bruno Salazar');
    await page.locator('.bk-slot', { hasText: '09:00' }).click();
    await fillGuest(page);
    await page.getByRole('button', { name: 'Confirmar cita' }).click();
    await expect.poll(() => page.locator('.bk-done h2').textContent()).toBe('¡Quedó agendada! 🎉');

    const requests = await logged();
    const post = requests.find((r) => r.method === 'POST')!;
    expect(post.url).toBe('/api/v1/book/asesoria');
    expect(post.body).toEqual({ startsAt: '2026-12-17T14:00:00.000Z', name: ' Laura Gómez ', email: 'laura@cliente.test', timezone: 'America/Bogota', lang: 'es' });
    expect(post.headers['x-brondix-client']).toBe('web');
    for (const r of requests) {
      expect(r.headers.authorization).toBeUndefined();
      expect(r.headers.cookie).toBeUndefined();
      const langs = new URL(r.url, serviceUrl()).searchParams.getAll('lang');
      expect(langs, r.url).toEqual(r.method === 'GET' ? ['es'] : []);
    }
    expect(await page.evaluate(() => [localStorage.getItem('tolmur:guest-name'), localStorage.getItem('tolmur:guest-email')])).toEqual(['Laura Gómez', 'laura@cliente.test']);

    const ics = page.getByRole('link', { name: 'Descargar .ics' });
    expect(await ics.getAttribute('download')).toBe('cita-tolmur.ics');
    expect(decodeURIComponent((await ics.getAttribute('href'))!)).toContain('SUMMARY:Asesoría · Ana Restrepo\\, Bruno Salazar');
    const manage = await page.getByRole('link', { name: 'Cambiar o cancelar' }).getAttribute('href');
    expect(manage).toMatch(new RegExp(`^${serviceUrl()}/cita/r/[\\w-]+$`));

    // The manage page moves the booking; its reschedule and cancel posts carry the language.
    await page.goto(manage!);
    await page.getByRole('button', { name: 'Cambiar horario' }).click();
    await page.locator('.bk-slot', { hasText: '10:00' }).click();
    await expect.poll(() => page.locator('.bk-done h2').textContent()).toBe('¡Horario cambiado! 🔁');
    const moved = (await logged()).filter((r) => r.method === 'POST').map((r) => r.url.replace(/r\/[\w-]+|booking\/[\w-]+/, 'booking/T'));
    expect(moved).toEqual(['/api/v1/book/asesoria', '/api/v1/booking/T/reschedule?lang=es']);
    await page.context().close();
  });

  it('sends a filled trap field as website, and a taken time clears the choice with the service\'s words', async () => {
    await putPage('asesoria', { slots: ['2026-12-17T14:00:00.000Z'] });
    const page = await guestPage('/cita/asesoria');
    await page.locator('.bk-slot', { hasText: '09:00' }).click();
    await fillGuest(page, 'http://spam.test');
    await service().script({ method: 'POST', path: '/api/v1/book/asesoria', status: 409, error: { code: 'slot_taken', message: 'Alguien tomó ese horario.' } });
    await page.getByRole('button', { name: 'Confirmar cita' }).click();
    await expect.poll(() => page.locator('[role=alert]').textContent()).toBe('Alguien tomó ese horario.');
    expect(await page.locator('.bk-form').count()).toBe(0);
    expect((await logged()).find((r) => r.method === 'POST')!.body).toMatchObject({ website: 'http://spam.test' });
    await page.context().close();
  });

  it.each([
    { name: 'opens on the first month with free days, two months ahead', slots: ['2027-02-10T14:00:00.000Z'], title: 'febrero de 2027', days: ['2027-02-10'] },
    { name: 'looks no further than two months ahead', slots: ['2027-03-10T14:00:00.000Z'], title: 'febrero de 2027', days: [] },
  ])('$name', async ({ slots, title, days }) => {
    await putPage('asesoria', { slots });
    const page = await guestPage('/cita/asesoria');
    await expect.poll(() => monthTitle(page)).toBe(title);
    await expect.poll(() => openDays(page)).toEqual(days);
    expect((await logged()).filter((r) => r.url.includes('/slots')).length).toBe(3);
    if (!days.length) {
      expect(await page.locator('.bk-picker').textContent()).toContain('No hay horarios libres en este mes. Prueba con el siguiente.');
      await page.getByRole('button', { name: 'Mes siguiente' }).click();
      await expect.poll(() => openDays(page)).toEqual(['2027-03-10']);
    }
    expect(await page.getByRole('button', { name: 'Mes anterior' }).isDisabled()).toBe(false);
    await page.context().close();
  });

  it('regroups the free times by day when the guest changes the zone', async () => {
    // 22:30 on the 17th in Bogotá is 04:30 on the 18th in Madrid.
    await putPage('asesoria', { slots: ['2026-12-18T03:30:00.000Z'] });
    const page = await guestPage('/cita/asesoria');
    await expect.poll(() => openDays(page)).toEqual(['2026-12-17']);
    expect(await page.getByRole('button', { name: 'Mes anterior' }).isDisabled()).toBe(true);
    await page.locator('.bk-tz select').selectOption('Europe/Madrid');
    await expect.poll(() => openDays(page)).toEqual(['2026-12-18']);
    expect(await page.locator('.bk-slot').allTextContents()).toEqual(['04:30']);
    await page.context().close();
  });

  it.each([
    { name: 'a page that does not exist', path: '/cita/nadie', text: 'No encontramos esta página de citas.' },
    { name: 'a booking that does not exist', path: '/cita/r/nada', text: 'No encontramos esta página de citas.' },
  ])('shows $name as not found', async ({ path, text }) => {
    const page = await guestPage(path);
    await expect.poll(() => page.locator('[role=alert]').textContent()).toBe(text);
    await page.context().close();
  });

  it('says a page is being set up while it cannot take bookings', async () => {
    await putPage('asesoria', { ready: false, slots: ['2026-12-17T14:00:00.000Z'] });
    const page = await guestPage('/cita/asesoria');
    await expect.poll(() => page.locator('.bk-side').textContent()).toBe('Esta agenda se está configurando. Vuelve a intentar en un rato.');
    await page.context().close();
  });
});

describe('managing a booking', () => {
  it('shows a booking whose start has passed with no actions', async () => {
    await putPage('asesoria', { slots: [] });
    const { token } = (await control('/__test/bookings', { slug: 'asesoria', startsAt: '2026-12-15T14:00:00.000Z' })) as { token: string };
    const page = await guestPage(`/cita/r/${token}`);
    await expect.poll(() => page.locator('.bk-past').textContent()).toBe('Esta cita ya pasó.');
    expect(await page.locator('.bk-manage button, .bk-manage a').count()).toBe(0);
    await page.context().close();
  });

  it('on a booking host, the manage address is the origin, /r/ and the token', async () => {
    await putPage('asesoria', { slots: ['2026-12-17T14:00:00.000Z'] });
    const port = new URL(serviceUrl()).port;
    const own: Browser = await chromium.launch({ ...chromiumOptions, args: [...(chromiumOptions.args ?? []), '--host-resolver-rules=MAP cita.test 127.0.0.1'] });
    try {
      const context = await own.newContext({ locale: 'es-CO', timezoneId: 'America/Bogota' });
      await context.route(/^https?:\/\/(?!127\.0\.0\.1|localhost|cita\.test)/, (route) => route.abort('internetdisconnected'));
      const page = await guestPage('/asesoria', { context, origin: `http://cita.test:${port}` });
      await page.locator('.bk-slot', { hasText: '09:00' }).click();
      await fillGuest(page);
      await page.getByRole('button', { name: 'Confirmar cita' }).click();
      const manage = await page.getByRole('link', { name: 'Cambiar o cancelar' }).getAttribute('href');
      expect(manage).toMatch(new RegExp(`^http://cita\\.test:${port}/r/[\\w-]+$`));
      await page.goto(manage!);
      await page.getByRole('button', { name: 'Cancelar cita' }).click();
      await page.getByRole('button', { name: 'Sí, cancelar' }).click();
      await expect.poll(() => page.locator('.bk-done h2').textContent()).toBe('Cita cancelada');
      expect(await page.getByRole('link', { name: 'Agendar de nuevo' }).getAttribute('href')).toBe('/asesoria');
      const cancel = (await logged()).find((r) => r.url.includes('/cancel'))!;
      expect(new URL(cancel.url, serviceUrl()).searchParams.getAll('lang')).toEqual(['es']);
    } finally {
      await own.close();
    }
  });
});
