import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { serviceUrl } from './frame-support';
import { resetWithTree } from './tree-support';
import { layoutPage } from './layout-support';
import { dialog, goTo, treePage, WS_PUERTO } from './membership-support';

withBrowser();

const ORG_ANDES = '0a000000-0000-4000-8000-000000000001';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const CARLA = '0b000000-0000-4000-8000-000000000003';

beforeEach(async () => {
  await resetWithTree();
  await double(serviceUrl()).clearRequests();
});

const created = async () => (await double(serviceUrl()).requests('/api/v1/groups')).filter((r) => r.method === 'POST');
const newIn = (page: Page, section: string) => page.locator(`.chat-sidebar .tree-new[aria-label="Nuevo grupo · ${section}"]`).click();

describe('the new group dialog', () => {
  it('"own only" hides invitations and the share link, and makes an internal channel of the relationship', async () => {
    const page = await treePage(browser);
    await newIn(page, 'Relaciones');
    await dialog(page).locator('select').first().selectOption(WS_PUERTO);
    await dialog(page).locator('textarea').waitFor();
    await dialog(page).getByText('Solo Andes Logística', { exact: true }).last().click();
    expect(await dialog(page).locator('textarea').count()).toBe(0);
    expect(await dialog(page).getByText('Crear un enlace para compartir').count()).toBe(0);
    // Own only offers only my colleagues of the relationship: Bruno, not Carla.
    expect(await dialog(page).locator('[data-person]').evaluateAll((els) => els.map((el) => el.getAttribute('data-person')))).toEqual([BRUNO]);
    await dialog(page).locator('[data-person] input').check();
    await dialog(page).locator('input[placeholder="Obra calle 80"]').fill('Coordinación');
    await dialog(page).locator('button', { hasText: 'Crear grupo' }).click();
    await expect.poll(async () => (await created()).length).toBe(1);
    const [request] = await created();
    expect(request!.body).toMatchObject({
      name: 'Coordinación',
      target: { kind: 'workspace', workspaceId: WS_PUERTO },
      internal: true,
      memberIds: [BRUNO],
      inviteEmails: [],
      shareLink: false,
      lang: 'es',
    });
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/^\/c\/.+/);
    await page.context().close();
  });

  it('needs two characters of name, and with a share link shows the code and link before opening the group', async () => {
    const page = await treePage(browser);
    await newIn(page, 'Andes Logística');
    const name = dialog(page).locator('input[placeholder="Obra calle 80"]');
    const create = dialog(page).locator('button', { hasText: 'Crear grupo' });
    await name.fill('X');
    expect(await create.isDisabled()).toBe(true);
    await name.fill('Obra 80');
    await dialog(page).locator('textarea').fill('eva@x.co, bob');
    await expect.poll(() => dialog(page).locator('.error').textContent()).toBe('Revisa estos correos: bob');
    expect(await create.isDisabled()).toBe(true);
    await dialog(page).locator('textarea').fill('eva@x.co EVA@x.co');
    await dialog(page).getByText('Crear un enlace para compartir').click();
    await create.click();
    await dialog(page).locator('[data-share-code]').waitFor();
    expect(await dialog(page).locator('[data-share-link]').inputValue()).toMatch(new RegExp(`^${serviceUrl()}/invite/`));
    const [request] = await created();
    expect(request!.body).toMatchObject({ target: { kind: 'org', orgId: ORG_ANDES }, internal: false, inviteEmails: ['eva@x.co'], inviteRole: 'guest', shareLink: true });
    expect(new URL(page.url()).pathname).toBe('/');
    await dialog(page).locator('button', { hasText: 'Abrir el grupo' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/^\/c\/.+/);
    await page.context().close();
  });

  it('of a workspace screen offers only my organization for an internal group', async () => {
    const page = await layoutPage(browser);
    await goTo(page, `/w/${WS_PUERTO}`);
    await page.locator('.ws-actions button', { hasText: 'Nuevo grupo' }).click();
    const people = () => dialog(page).locator('[data-person]').evaluateAll((els) => els.map((el) => el.getAttribute('data-person')));
    await dialog(page).locator('[data-person]').first().waitFor();
    expect(await people()).toEqual([BRUNO, CARLA]);
    await dialog(page).locator('[role="radio"]', { hasText: 'Interno' }).click();
    expect(await people()).toEqual([BRUNO]);
    await dialog(page).locator('input').first().fill('Equipo');
    await dialog(page).locator('button', { hasText: 'Crear grupo' }).click();
    await expect.poll(async () => (await double(serviceUrl()).requests(`/api/v1/workspaces/${WS_PUERTO}/conversations`)).length).toBe(1);
    const [request] = await double(serviceUrl()).requests(`/api/v1/workspaces/${WS_PUERTO}/conversations`);
    expect(request!.body).toEqual({ name: 'Equipo', kind: 'internal', level: null, memberIds: [] });
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/^\/c\/.+/);
    await page.context().close();
  });
});
