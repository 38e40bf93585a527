import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { control, resetService, script, serviceUrl, waitForPath } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { goTo, WS_PUERTO } from './membership-support';
import { openChatOptions } from './head-support';

withBrowser();

const DIEGO = '0b000000-0000-4000-8000-000000000004';

beforeEach(async () => {
  await resetService();
  await double(serviceUrl()).clearRequests();
});

const panel = (page: Page) => page.locator('.conv-details');
const member = (page: Page, id: string) => panel(page).locator(`[data-member="${id}"]`);

async function openConversation(fields: { memberIds: string[]; adminIds: string[] }): Promise<{ page: Page; id: string }> {
  const { id } = (await control('/__test/conversations', { name: 'Aduanas', workspaceId: WS_PUERTO, ...fields })) as { id: string };
  const page = await layoutPage(browser, { width: 1280 });
  page.on('dialog', (d) => void d.accept());
  await goTo(page, `/c/${id}`);
  // The panel's code arrives after the conversation's: its place shows first, its members after.
  await panel(page).locator('[data-member]').first().waitFor();
  return { page, id };
}

const jpeg = (page: Page) =>
  page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 64;
    canvas.height = 64;
    const g = canvas.getContext('2d')!;
    g.fillStyle = '#c33';
    g.fillRect(0, 0, 64, 64);
    return canvas.toDataURL('image/jpeg').split(',')[1]!;
  });

describe('the details panel', () => {
  it('shows roles with the actions each allows, and member actions reach the service', async () => {
    await control(`/__test/people/${ids.carla}`, { guest: true, guestUntil: '2027-03-05T12:00:00Z' });
    const { page, id } = await openConversation({ memberIds: [ids.bruno, ids.ana, ids.carla, DIEGO], adminIds: [ids.bruno, ids.ana] });
    // The creator: admin, titled so, and untouchable.
    expect(await member(page, ids.bruno).locator('[data-admin-tag]').getAttribute('title')).toBe('Creó el grupo');
    expect(await member(page, ids.bruno).locator('[data-admin-toggle], [data-remove]').count()).toBe(0);
    // Myself as an admin: I may step down.
    expect(await member(page, ids.ana).locator('[data-admin-toggle]').getAttribute('title')).toBe('Dejar de ser admin');
    // A guest: the end date, never a toggle.
    expect(await member(page, ids.carla).textContent()).toMatch(/Gerente comercial · Invitado hasta el 5 (de )?mar/);
    expect(await member(page, ids.carla).locator('[data-admin-toggle]').count()).toBe(0);

    await member(page, DIEGO).locator('[data-admin-toggle]').click();
    await expect.poll(() => member(page, DIEGO).locator('[data-admin-tag]').count()).toBe(1);
    const [put] = (await double(serviceUrl()).requests(`/api/v1/conversations/${id}/members/${DIEGO}/admin`)).filter((r) => r.method === 'PUT');
    expect(put!.body).toEqual({ admin: true });

    await script({ method: 'DELETE', path: `/api/v1/conversations/${id}/members/${ids.carla}`, status: 403, error: { code: 'forbidden', message: 'Solo administradores' } });
    await member(page, ids.carla).locator('[data-remove]').click();
    await page.locator('.conv-member-error').waitFor();
    expect((await page.locator('.conv-member-error').textContent())!.length).toBeGreaterThan(2);
    await member(page, ids.carla).locator('[data-remove]').click();
    await expect.poll(() => member(page, ids.carla).count()).toBe(0);
    await page.context().close();
  });

  it('without admin rights shows no toggle on myself; leaving goes home', async () => {
    const { page, id } = await openConversation({ memberIds: [ids.bruno, ids.ana], adminIds: [ids.bruno] });
    expect(await member(page, ids.ana).locator('[data-admin-toggle], [data-remove]').count()).toBe(0);
    expect(await panel(page).getByText('Solo quienes están en este grupo pueden leerlo.', { exact: false }).count()).toBe(1);
    await panel(page).locator('.details-leave').click();
    await waitForPath(page, '/');
    const [gone] = (await double(serviceUrl()).requests(`/api/v1/conversations/${id}/members/${ids.ana}`)).filter((r) => r.method === 'DELETE');
    expect(gone).toBeDefined();
    await page.context().close();
  });

  it('refuses a PDF as photo and saves a JPEG through the editor', async () => {
    const { page, id } = await openConversation({ memberIds: [ids.ana, ids.bruno], adminIds: [ids.ana] });
    const pick = async (file: { name: string; mimeType: string; buffer: Buffer }) => {
      const chooser = page.waitForEvent('filechooser');
      await panel(page).locator('button', { hasText: 'Poner foto' }).click();
      await (await chooser).setFiles(file);
    };
    await pick({ name: 'acta.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') });
    await page.getByText('Formato no válido. Usa una foto PNG, JPG, WebP o HEIC.').waitFor();
    await pick({ name: 'logo.jpg', mimeType: 'image/jpeg', buffer: Buffer.from(await jpeg(page), 'base64') });
    await page.locator('.modal button', { hasText: 'Guardar' }).click();
    await panel(page).locator('.details-identity img').waitFor();
    const posts = (await double(serviceUrl()).requests(`/api/v1/conversations/${id}/avatar`)).filter((r) => r.method === 'POST');
    expect(posts).toHaveLength(1);
    await page.context().close();
  });

  it('closes with ×, and a narrow window starts without it', async () => {
    const { page } = await openConversation({ memberIds: [ids.ana], adminIds: [ids.ana] });
    await panel(page).locator('.details-head button').click();
    expect(await panel(page).count()).toBe(0);
    await (await openChatOptions(page)).locator('.conv-details-toggle').click();
    await panel(page).waitFor();
    await page.context().close();
    const narrow = await layoutPage(browser, { width: 1100 });
    await goTo(narrow, '/c/0d000000-0000-4000-8000-000000000002');
    await narrow.locator('.conv-head').waitFor();
    expect(await narrow.locator('.conv-details').count()).toBe(0);
    await narrow.context().close();
  });
});

describe('where the panel has no room', () => {
  it('is absent from every pane of the grid, with no toggle in their heads', async () => {
    const [a, b] = ['0d000000-0000-4000-8000-000000000002', '0d000000-0000-4000-8000-000000000001'];
    const page = await layoutPage(browser, { width: 1280, localStorage: { 'tolmur:split': JSON.stringify([a, b]) }, path: `/c/${a}` });
    await page.locator(`.split-cell[data-pane="${b}"] .conv-head`).waitFor();
    await page.locator(`.split-cell[data-pane="${a}"] .conv-head`).waitFor();
    expect(await page.locator('.conv-details, .conv-details-toggle').count()).toBe(0);
    await page.context().close();
  });
});

describe('adding people from the panel', () => {
  it('lists a candidate typed by full address, offers an invitation for an unknown one, and adds two with their history', async () => {
    const { page, id } = await openConversation({ memberIds: [ids.ana], adminIds: [ids.ana] });
    await panel(page).locator('button', { hasText: 'Sumar' }).click();
    const dialog = page.locator('.modal');
    const search = dialog.locator('input').first();
    await search.fill('carla@caribe.test');
    await dialog.locator(`[data-person="${ids.carla}"]`).waitFor();
    expect(await dialog.locator('[data-invite-email]').count()).toBe(0);
    await search.fill('nueva@otra.co');
    await dialog.locator('[data-invite-email]').waitFor();
    expect(await dialog.locator('[data-invite-email]').textContent()).toContain('✉ Invitar a nueva@otra.co');
    expect(await dialog.locator('[data-invite-email] select').getAttribute('aria-label')).toBe('Cómo entra');
    await search.fill('');
    await dialog.locator(`[data-person="${ids.bruno}"] input`).check();
    await dialog.locator(`[data-person="${ids.carla}"] input`).check();
    await dialog.locator('[role="radio"]', { hasText: 'Ven el historial' }).click();
    await dialog.locator('button', { hasText: 'Sumar 2' }).click();
    await expect.poll(() => panel(page).locator('[data-member]').count()).toBe(3);
    const [post] = (await double(serviceUrl()).requests(`/api/v1/conversations/${id}/members`)).filter((r) => r.method === 'POST');
    expect(post!.body).toEqual({ userIds: [ids.bruno, ids.carla], history: 'all' });
    await page.context().close();
  });
});

describe('copying a share link', () => {
  it('reuses a link good for two more hours, asks again for one that ends within the hour, and copies the share text', async () => {
    const { page, id } = await openConversation({ memberIds: [ids.ana], adminIds: [ids.ana] });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const ahead = [2 * 3_600_000, 59 * 60_000, 59 * 60_000];
    const asked: unknown[] = [];
    await page.route(`**/api/v1/workspaces/${WS_PUERTO}/invitations`, async (route) => {
      if (route.request().method() !== 'POST') return route.continue();
      asked.push(route.request().postDataJSON());
      const expiresAt = new Date(Date.now() + ahead[asked.length - 1]!).toISOString();
      return route.fulfill({ contentType: 'application/json', body: JSON.stringify({ token: `t${asked.length}`, url: `https://svc.test/invite/t${asked.length}`, code: 'ABCD-EFGH', expiresAt, emailSent: false }) });
    });
    await panel(page).locator('button', { hasText: 'Sumar' }).click();
    const dialog = page.locator('.modal');
    const copy = dialog.locator('button', { hasText: 'Copiar enlace' });
    await copy.click();
    await dialog.locator('[data-copied-link]').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('Te invito a Aduanas en tolmur: https://svc.test/invite/t1 (código ABCD-EFGH)');
    expect(await dialog.locator('[data-copied-link]').textContent()).toMatch(/^Enlace copiado · vence el \d+ de \p{L}+ · Código ABCD-EFGH/u);
    await copy.click();
    await dialog.locator('[data-copied-link]').waitFor();
    expect(asked).toHaveLength(1);
    expect(asked[0]).toMatchObject({ role: 'member', conversationIds: [id], history: 'now', multiUse: true, expiresInDays: 14 });

    await dialog.locator('[role="radio"]', { hasText: 'Ven el historial' }).click();
    await copy.click();
    await expect.poll(() => asked.length).toBe(2);
    await dialog.locator('[data-copied-link]').waitFor();
    await copy.click();
    await expect.poll(() => asked.length).toBe(3);
    await page.context().close();
  });
});
