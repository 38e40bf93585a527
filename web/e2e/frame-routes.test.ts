import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { es } from '../src/frame/i18n/dictionaries';
import { launchBrowser } from './support/browser';
import { newContext, resetService, screenTitle, script, serviceUrl, signedInPage, todayGreeting } from './frame-support';

const ids = {
  orgAndes: '0a000000-0000-4000-8000-000000000001',
  wsAndes: '0c000000-0000-4000-8000-000000000001',
  convOps: '0d000000-0000-4000-8000-000000000002',
};

let browser: Browser;
let page: Page;
beforeAll(async () => {
  await resetService();
  browser = await launchBrowser();
  page = await signedInPage(browser);
});
afterAll(async () => {
  await browser?.close();
});

/** Moves inside the running page, as a link or the back button would. */
async function open(path: string): Promise<string> {
  await page.evaluate((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
  await page.waitForFunction(() => document.querySelector('.main h1') !== null);
  await page.waitForTimeout(20);
  return screenTitle(page);
}

describe('every path of the route table reaches its screen', () => {
  it.each([
    ['/', todayGreeting],
    ['/nope', todayGreeting],
    ['/c', todayGreeting],
    ['/auth/other', todayGreeting],
    ['/conversaciones', es['nav.inbox']],
    ['/grupos', es['nav.groups']],
    ['/dms', es['nav.dms']],
    [`/supervision/${ids.orgAndes}`, 'Supervisión de Andes Logística'],
    [`/ver/${ids.convOps}?n=Vista%20previa`, 'Vista previa'],
    [`/ver/${ids.convOps}`, 'Operaciones'],
    ['/espacios', es['nav.spaces']],
    [`/w/${ids.wsAndes}`, 'Andes Logística'],
    ['/w/unknown', es['ws.notFound']],
    ['/participantes', es['nav.directory']],
    ['/directorio', es['nav.directory']],
    ['/ajustes', es['nav.you']],
    ['/asuntos', es['nav.issues']],
    ['/trazo', es['nav.trazo']],
    ['/agenda', es['nav.agenda']],
    ['/share?title=Hola', es['share.header']],
    ['/whatsapp', es['nav.whatsapp']],
    ['/whatsapp/acc1', es['nav.whatsapp']],
    // The chat's address is decoded from the path; an account the list does not know shows no chat.
    ['/whatsapp/wa-ana-personal/573001112233%40s.whatsapp.net', 'Bruno Salazar'],
    ['/archivos', es['nav.files']],
    ['/ver-despues', `🔖 ${es['nav.saved']}`],
    ['/programados', es['nav.scheduled']],
    ['/firmas', es['signed.title']],
    ['/llamadas', es['nav.calls']],
    ['/correo', es['nav.mail']],
    ['/notas', 'Mis notas'],
    ['/alertas', es['nav.alerts']],
    ['/comunidad', es['nav.community']],
    ['/organizar', 'Mis mensajes'],
    ['/agentes', es['nav.agents']],
    ['/agents', es['nav.agents']],
    ['/cuadricula', es['nav.grid']],
    [`/c/${ids.convOps}?m=3`, 'Operaciones'],
  ] as [string, string | RegExp][])('%s shows %j', async (path, title) => {
    const shown = expect.poll(() => open(path), { timeout: 10_000 });
    await (typeof title === 'string' ? shown.toBe(title) : shown.toMatch(title));
  });

  it('a signed-in user on /login moves on to "/"', async () => {
    await open('/login');
    await page.waitForFunction(() => location.pathname === '/');
    expect(await screenTitle(page)).toMatch(todayGreeting);
  });
});

describe('public pages', () => {
  it.each([
    ['/archivo/t', es['flink.gone']],
    ['/llamada/t', es['guest.title']],
    ['/sala/x', es['guest.title']],
    // The double holds no page "ana" and no booking "tok".
    ['/cita/ana', es['bk.notFound']],
    ['/cita/r/tok', es['bk.notFound']],
  ])('%s renders signed out while the store is still loading', async (path, title) => {
    // The refresh waits at the double until the reset after the test: the store never leaves loading.
    await script({ method: 'POST', path: '/api/v1/auth/refresh', hold: true });
    const context = await newContext(browser);
    const fresh = await context.newPage();
    await fresh.goto(serviceUrl() + path);
    expect(await screenTitle(fresh)).toBe(title);
    expect(await fresh.locator('.start-screen').count()).toBe(0);
    expect(new URL(fresh.url()).pathname).toBe(path);
    await context.close();
    await resetService();
  });

  it('on a host cita.localhost, "/" is the booking home', async () => {
    const context = await newContext(browser);
    const fresh = await context.newPage();
    const port = new URL(serviceUrl()).port;
    await fresh.goto(`http://cita.localhost:${port}/`);
    expect(await screenTitle(fresh)).toBe(es['bk.homeTitle']);
    expect(new URL(fresh.url()).pathname).toBe('/');
    await context.close();
  });
});
