import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { control, serviceUrl, waitForPath } from './frame-support';
import { resetWithTree, type TreeIds } from './tree-support';
import { layoutPage } from './layout-support';
import { dialog, goTo, treePage, WS_PUERTO } from './membership-support';

withBrowser();

const CONV_PUERTO = '0d000000-0000-4000-8000-000000000003';
const MUESTRAS = '0d000000-0000-4000-8000-000000000206';

let tree: TreeIds;
beforeEach(async () => {
  tree = await resetWithTree();
  await double(serviceUrl()).clearRequests();
});

const posts = async (prefix: string) => (await double(serviceUrl()).requests(prefix)).filter((r) => r.method === 'POST');

async function groupInvite(page: Page) {
  const row = page.locator('.chat-sidebar .side-conv', { has: page.locator('.conv-title', { hasText: /^Muestras$/ }) });
  await row.click({ button: 'right' });
  await page.locator('[role="menuitem"]', { hasText: 'Invitar al grupo' }).click();
  await dialog(page).locator('h3', { hasText: 'Invitar a Muestras' }).waitFor();
}

describe('inviting into a group by e-mail', () => {
  it('names bad addresses and sends nothing; then sends each address once, in order, and stops at a failure', async () => {
    const page = await treePage(browser);
    await groupInvite(page);
    await dialog(page).locator('[role="radio"]', { hasText: 'Por correo' }).click();
    const box = dialog(page).locator('textarea');
    await box.fill('ana@x.co, bob, ANA@x.co');
    await expect.poll(() => dialog(page).locator('.error').textContent()).toBe('Revisa estos correos: bob');
    const send = dialog(page).locator('button', { hasText: 'Enviar invitación' });
    expect(await send.isDisabled()).toBe(true);

    let seen = 0;
    await page.route(`**/api/v1/workspaces/${WS_PUERTO}/invitations`, async (route) => {
      if (route.request().method() !== 'POST') return route.continue();
      seen += 1;
      if (seen === 2) return route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify({ error: { code: 'boom', message: 'x' } }) });
      return route.continue();
    });
    await box.fill('ana@x.co, bob@x.co; ANA@x.co cy@x.co');
    await send.click();
    await dialog(page).locator('p.error').waitFor();
    const sent = await posts(`/api/v1/workspaces/${WS_PUERTO}/invitations`);
    expect(sent.map((r) => (r.body as { email: string }).email)).toEqual(['ana@x.co']);
    expect(seen).toBe(2);
    expect(sent[0]!.body).toMatchObject({ role: 'member', conversationIds: [MUESTRAS], history: 'all', lang: 'es' });
    // The input stays for another try.
    expect(await box.inputValue()).toBe('ana@x.co, bob@x.co; ANA@x.co cy@x.co');
    await page.context().close();
  });

  it('tried again after a failure, resumes after the addresses that already went out', async () => {
    const path = `/api/v1/workspaces/${WS_PUERTO}/invitations`;
    const page = await treePage(browser);
    await groupInvite(page);
    await dialog(page).locator('[role="radio"]', { hasText: 'Por correo' }).click();
    await dialog(page).locator('textarea').fill('ana@x.co bob@x.co cy@x.co');
    const svc = double(serviceUrl());
    const first = await svc.script({ method: 'POST', path, hold: true });
    const send = dialog(page).locator('button', { hasText: 'Enviar invitación' });
    await send.click();
    await svc.held(first.id);
    await svc.script({ method: 'POST', path, status: 500, error: { code: 'boom', message: 'x' } });
    await svc.release(first.id);
    await dialog(page).locator('p.error').waitFor();
    await send.click();
    await dialog(page).locator('[role="status"]', { hasText: '3' }).waitFor();
    const sent = await posts(path);
    expect(sent.map((r) => [(r.body as { email: string }).email, r.status])).toEqual([
      ['ana@x.co', 200],
      ['bob@x.co', 500],
      ['bob@x.co', 200],
      ['cy@x.co', 200],
    ]);
    await page.context().close();
  });

  it('makes a 14-day link with its code in the share box', async () => {
    const page = await treePage(browser);
    await groupInvite(page);
    await dialog(page).locator('button', { hasText: 'Crear enlace' }).click();
    const code = await dialog(page).locator('[data-share-code]').textContent();
    expect(code).toMatch(/^[A-Z0-9]{4}-[A-Z0-9]{4}$/);
    expect(await dialog(page).locator('[data-share-code]').getAttribute('aria-label')).toBe(code!.split('').join(' '));
    expect(await dialog(page).locator('[data-share-link]').inputValue()).toMatch(new RegExp(`^${serviceUrl()}/invite/`));
    const [request] = await posts(`/api/v1/workspaces/${WS_PUERTO}/invitations`);
    expect(request!.body).toMatchObject({ multiUse: true, expiresInDays: 14 });
    await page.context().close();
  });
});

describe('inviting one person into a space', () => {
  it('shows the failed e-mail with the link to pass on', async () => {
    await control('/__test/invitations', { emailSent: false });
    const page = await layoutPage(browser);
    await goTo(page, `/w/${WS_PUERTO}`);
    await page.locator('.ws-actions button', { hasText: 'Invitar' }).click();
    await dialog(page).locator('input[type="email"]').fill('eva@x.co');
    await dialog(page).locator('button', { hasText: 'Enviar invitación' }).click();
    await dialog(page).locator('h3', { hasText: 'Enlace listo' }).waitFor();
    expect(await dialog(page).locator('.invite-sent .error').textContent()).toContain('No pudimos enviar el correo a eva@x.co');
    const link = await dialog(page).locator('[data-invite-link]').inputValue();
    const [request] = await posts(`/api/v1/workspaces/${WS_PUERTO}/invitations`);
    expect(request!.body).toMatchObject({ email: 'eva@x.co', role: 'member', history: 'now' });
    expect(link).toMatch(new RegExp(`^${serviceUrl()}/invite/[A-Za-z0-9_-]+$`));
    await page.context().close();
  });
});

describe('joining by code', () => {
  async function joinDialog() {
    const page = await layoutPage(browser);
    await goTo(page, '/ajustes');
    await page.locator('.settings-page').getByText('Unirme con código').last().click();
    await dialog(page).locator('input').waitFor();
    return page;
  }

  it('asks only with eight letters or digits, without the session, and says when the code is spent', async () => {
    const spent = (await control('/__test/invitations', { entry: { scope: 'workspaces', scopeId: WS_PUERTO, conversationIds: [CONV_PUERTO], email: null, revokedAt: '2026-01-01T00:00:00Z' } })) as { code: string };
    const page = await joinDialog();
    const field = dialog(page).locator('input');
    const look = dialog(page).locator('button', { hasText: 'Buscar invitación' });
    await field.fill('ABCD-EFG');
    expect(await look.isDisabled()).toBe(true);
    await field.fill('ABCD-EFGH');
    expect(await look.isDisabled()).toBe(false);
    await field.fill(spent.code);
    await look.click();
    await dialog(page).getByText('La invitación ya fue usada, se revocó o venció.').waitFor();
    expect(await dialog(page).locator('.modal-actions button').allTextContents()).toEqual(['Volver']);
    const [preview] = (await double(serviceUrl()).requests('/api/v1/invitations/')).filter((r) => r.method === 'GET');
    expect(preview!.headers.authorization).toBeUndefined();
    await page.context().close();
  });

  it('shows what the invitation gives, then opens its first conversation after joining', async () => {
    const good = (await control('/__test/invitations', { entry: { scope: 'workspaces', scopeId: WS_PUERTO, conversationIds: [tree.compras], multiUse: true, email: null } })) as { code: string };
    const page = await joinDialog();
    await dialog(page).locator('input').fill(good.code);
    await dialog(page).locator('button', { hasText: 'Buscar invitación' }).click();
    await dialog(page).locator('.invitation-summary h2', { hasText: 'Compras' }).waitFor();
    expect(await dialog(page).locator('.invitation-summary').textContent()).toContain('Ana Restrepo');
    await dialog(page).locator('button', { hasText: 'Unirme' }).click();
    await waitForPath(page, `/c/${tree.compras}`);
    await page.context().close();
  });

  it('shows a failed look-up in the dialog and keeps the code', async () => {
    const page = await joinDialog();
    await dialog(page).locator('input').fill('ZZZZ-ZZZZ');
    await dialog(page).locator('button', { hasText: 'Buscar invitación' }).click();
    await dialog(page).locator('p.error').waitFor();
    expect(await dialog(page).locator('input').inputValue()).toBe('ZZZZ-ZZZZ');
    await page.context().close();
  });
});
