import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { resetService, serviceUrl, waitForPath } from './frame-support';
import { ids, layoutPage, overrideBootstrap } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const CARLA = { email: 'carla@caribe.test', password: 'clave-segura-2026' };
const heading = (page: Page) => page.locator('.main h1').first().textContent();
const go = (page: Page, path: string) =>
  page.evaluate((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);

describe('today', () => {
  it('greets by the clock: morning until 12:00, afternoon until 19:00, then evening', async () => {
    const page = await layoutPage(browser, {
      prepare: (context) => context.clock.install({ time: new Date(2026, 8, 29, 11, 59, 0) }),
    });
    await expect.poll(() => heading(page)).toBe('Buenos días, Ana.');
    await page.clock.runFor(60_000);
    await expect.poll(() => heading(page)).toBe('Buenas tardes, Ana.');
    await page.clock.runFor(7 * 3_600_000);
    await expect.poll(() => heading(page)).toBe('Buenas noches, Ana.');
    await page.context().close();
  });

  it('sums up unread messages, conversations, spaces and the other companies', async () => {
    await overrideBootstrap({
      conversations: {
        [ids.convOps]: { unread: 3 },
        [ids.convDirect]: { unread: 1 },
        [ids.convPuerto]: { unread: 0 },
        [ids.convOpsThread]: { unread: 0 },
      },
    });
    const page = await layoutPage(browser);
    await expect.poll(() => page.locator('.today-summary').textContent()).toBe(
      '4 mensajes nuevos en 2 conversaciones · 2 espacios con 1 empresa',
    );
    expect(await page.locator('.stats .stat-n').allTextContents()).toEqual(['4', '2', '2', '0']);
    await page.context().close();
  });

  it('lists at most 5 tasks while its figure counts all 7', async () => {
    const issues = Array.from({ length: 7 }, (_, n) => ({
      id: `0f000000-0000-4000-8000-00000000000${n}`,
      title: `Tarea ${n}`,
      status: 'open',
      conversationId: null,
      ownerId: ids.ana,
      dueDate: `2026-10-0${n + 1}`,
    }));
    await double(serviceUrl()).script({ method: 'GET', path: '/api/v1/issues?mine=1', status: 200, body: { issues }, times: 5 });
    const page = await layoutPage(browser);
    await expect.poll(() => page.locator('.stats .stat-n').nth(3).textContent()).toBe('7');
    expect(await page.locator('.today-tasks .issue-row-title').allTextContents()).toEqual([
      'Tarea 0',
      'Tarea 1',
      'Tarea 2',
      'Tarea 3',
      'Tarea 4',
    ]);
    await page.context().close();
  });
});

describe('a workspace', () => {
  it('an unknown id shows its text', async () => {
    const page = await layoutPage(browser);
    await go(page, '/w/no-existe');
    await expect.poll(() => heading(page)).toBe('Este espacio no existe o está fuera de tu alcance.');
    await page.context().close();
  });

  it('a guest sees no invite, group or meeting buttons and no member count', async () => {
    const owner = await layoutPage(browser);
    await go(owner, `/w/0c000000-0000-4000-8000-000000000002`);
    await expect.poll(() => owner.locator('.ws-actions button').allTextContents()).toEqual(['Invitar', 'Nuevo grupo', '＋ Reunión']);
    expect(await owner.locator('.ws-members h2').textContent()).toBe('Participantes · 3');
    await owner.context().close();
    const guest = await layoutPage(browser, { who: CARLA });
    await go(guest, `/w/0c000000-0000-4000-8000-000000000002`);
    await expect.poll(() => heading(guest)).toBe('Puerto de Cartagena');
    expect(await guest.locator('.ws-actions').count()).toBe(0);
    expect(await guest.locator('.ws-members h2').textContent()).toBe('Participantes');
    await guest.context().close();
  });
});

describe('people', () => {
  it('/participantes and /directorio show the same page; agents of other companies under "Agentes"; my card "(tú)"', async () => {
    const orgAndes = '0a000000-0000-4000-8000-000000000001';
    const orgCaribe = '0a000000-0000-4000-8000-000000000002';
    await overrideBootstrap(
      {
        fields: {
          people: [
            { id: ids.carla, name: 'Carla Mejía', kind: 'human', orgId: orgCaribe, title: 'Gerente comercial' },
            { id: '0b000000-0000-4000-8000-0000000000a1', name: 'Qx', kind: 'agent', orgId: orgAndes },
            { id: ids.bruno, name: 'Bruno Salazar', kind: 'human', orgId: orgAndes },
          ],
        },
      },
      ids.carla,
    );
    const page = await layoutPage(browser, { who: CARLA });
    await go(page, '/participantes');
    await expect.poll(() => heading(page)).toBe('Directorio');
    const groupsOf = () =>
      page.locator('.people-group').evaluateAll((els) =>
        els.map((el) => [
          (el as HTMLElement).dataset.group,
          [...el.querySelectorAll('.person-card-name')].map((n) => n.textContent),
        ]),
      );
    const first = await groupsOf();
    await go(page, '/directorio');
    await waitForPath(page, '/directorio');
    expect(await heading(page)).toBe('Directorio');
    expect(await groupsOf()).toEqual(first);
    expect(first).toEqual([
      ['0a000000-0000-4000-8000-000000000002', ['Carla Mejía (tú)']],
      ['agents', ['Qx']],
      ['0a000000-0000-4000-8000-000000000001', ['Bruno Salazar']],
    ]);
    const mine = page.locator('.person-card', { hasText: 'Carla Mejía (tú)' });
    await mine.waitFor();
    expect(await mine.getByRole('button', { name: '✉ Enviar mensaje' }).count()).toBe(1);
    await mine.click({ button: 'right' });
    expect(await page.locator('.ctx-item', { hasText: 'Enviar mensaje' }).count()).toBe(0);
    const bruno = page.locator('.person-card', { hasText: 'Bruno Salazar' });
    expect(await bruno.getByRole('button', { name: '✉ Enviar mensaje' }).count()).toBe(1);
    await page.context().close();
  });
});
