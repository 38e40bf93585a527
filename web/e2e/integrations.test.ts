import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, resetService, serviceUrl } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { goTo } from './membership-support';

withBrowser();

const BRUNO = { email: 'bruno@andes.test', password: 'clave-segura-2026' };

beforeEach(async () => {
  await resetService();
});

const panel = (page: Page) => page.locator('.integrations-panel');
const modal = (page: Page) => page.locator('.modal');
const secret = (page: Page, label: string) => modal(page).locator('.secret-field', { hasText: label }).locator('.secret-value');

async function groupPage(who?: typeof BRUNO): Promise<{ page: Page; id: string }> {
  const { id } = (await control('/__test/conversations', { name: 'Soporte', memberIds: [ids.ana, ids.bruno], adminIds: [ids.ana] })) as { id: string };
  return { page: await openGroup(id, who), id };
}

async function openGroup(id: string, who?: typeof BRUNO): Promise<Page> {
  const page = await layoutPage(browser, { width: 1280, ...(who ? { who } : {}) });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  page.on('dialog', (d) => void d.accept());
  await goTo(page, `/c/${id}`);
  await page.locator('.conv-details').waitFor();
  return page;
}

const hook = (id: string, token: string, text: string) =>
  fetch(`${serviceUrl()}/api/v1/hooks/${id}`, { method: 'POST', headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` }, body: JSON.stringify({ text }) });

/** Every value the page keeps in its storages, as one text. */
const storedEverywhere = (page: Page) =>
  page.evaluate(async () => {
    const found: unknown[] = [Object.entries(localStorage), Object.entries(sessionStorage)];
    for (const { name } of await indexedDB.databases()) {
      if (!name) continue;
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const open = indexedDB.open(name);
        open.onsuccess = () => done(open.result);
        open.onerror = () => fail(open.error);
      });
      for (const store of Array.from(db.objectStoreNames)) {
        const all = db.transaction(store).objectStore(store).getAll();
        found.push(await new Promise((done) => (all.onsuccess = () => done(all.result))));
      }
      db.close();
    }
    return JSON.stringify(found);
  });

describe('a group’s integrations', () => {
  it('shows the secrets once, keeps none of them, and the bot posts live by webhook', async () => {
    const { page } = await groupPage();
    await expect.poll(() => panel(page).locator('.eyebrow').textContent()).toBe('Integraciones · 0');
    expect(await panel(page).textContent()).toContain('Conecta la mesa de ayuda, la landing o un CRM');

    await panel(page).locator('.integration-new').click();
    const name = modal(page).locator('input').first();
    await name.fill(' A ');
    expect(await modal(page).locator('.integration-save').isDisabled()).toBe(true);
    await name.fill('Mesa de ayuda');
    await modal(page).locator('input[type="url"]').fill('http://example.com/x');
    await modal(page).locator('.integration-save').click();
    await expect.poll(() => modal(page).locator('.error').textContent()).toBe('Debe ser https');
    expect(await name.inputValue()).toBe('Mesa de ayuda');

    await modal(page).locator('input[type="url"]').fill('');
    await modal(page).locator('.integration-save').click();
    await modal(page).getByRole('heading', { name: 'Integración creada' }).waitFor();
    const token = (await secret(page, 'Token (Authorization: Bearer)').textContent())!;
    const address = (await secret(page, 'URL del webhook').textContent())!;
    expect(await secret(page, 'URL con el token incluido').textContent()).toBe(`${address}/${token}`);
    expect(await modal(page).locator('.secret-field', { hasText: 'Secreto de salida' }).count()).toBe(0);
    await modal(page).locator('.secret-field', { hasText: 'URL del webhook' }).getByRole('button', { name: 'Copiar' }).click();
    await page.locator('.toast', { hasText: 'Copiado' }).waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(address);
    await modal(page).locator('.secrets-saved').click();
    await modal(page).waitFor({ state: 'detached' });
    const card = panel(page).locator('.integration-card');
    await expect.poll(() => card.locator('code').textContent()).toBe(`…${token.slice(-4)}`);
    expect(await card.textContent()).toContain('Último uso: nunca');
    expect(await storedEverywhere(page)).not.toContain(token);

    const integrationId = address.split('/').pop()!;
    expect((await hook(integrationId, token, 'Ticket #41 abierto')).status).toBe(200);
    const row = page.locator('.msg', { hasText: 'Ticket #41 abierto' });
    await row.waitFor();
    await expect.poll(() => row.locator('.msg-author').textContent()).toBe('Mesa de ayuda');

    // Rotation: a new token, shown once, and the old one refused at once.
    await card.getByRole('button', { name: 'Rotar token' }).click();
    await modal(page).getByRole('heading', { name: 'Token rotado' }).waitFor();
    const rotated = (await secret(page, 'Token (Authorization: Bearer)').textContent())!;
    expect(rotated).not.toBe(token);
    await modal(page).locator('.secrets-saved').click();
    expect((await hook(integrationId, token, 'viejo')).status).toBe(401);
    expect((await hook(integrationId, rotated, 'nuevo')).status).toBe(200);
    await page.locator('.msg', { hasText: 'nuevo' }).waitFor();
    expect(await storedEverywhere(page)).not.toContain(rotated);
    await page.context().close();
  });

  it('shows a new outgoing secret only when one is asked for, and undelivered notices', async () => {
    const { page } = await groupPage();
    await panel(page).locator('.integration-new').click();
    await modal(page).locator('input').first().fill('CRM');
    await modal(page).locator('input[type="url"]').fill('https://crm.example/hook');
    await modal(page).locator('.integration-save').click();
    await expect.poll(() => secret(page, 'Secreto de salida (HMAC)').count()).toBe(1);
    const first = await secret(page, 'Secreto de salida (HMAC)').textContent();
    await modal(page).locator('.secrets-saved').click();

    const card = panel(page).locator('.integration-card');
    await card.getByRole('button', { name: 'Editar' }).click();
    await modal(page).locator('input').first().fill('CRM Norte');
    await modal(page).locator('.integration-save').click();
    await modal(page).waitFor({ state: 'detached' });
    await expect.poll(() => card.locator('b').textContent()).toBe('🔌 CRM Norte');
    expect(await card.locator('.integration-outgoing').getAttribute('title')).toBe('https://crm.example/hook');

    await card.getByRole('button', { name: 'Editar' }).click();
    await modal(page).getByRole('checkbox').check();
    await modal(page).locator('.integration-save').click();
    await modal(page).getByRole('heading', { name: 'Integración actualizada' }).waitFor();
    expect(await secret(page, 'Secreto de salida (HMAC)').textContent()).not.toBe(first);
    await modal(page).locator('.secrets-saved').click();

    const integrationId = await card.getAttribute('data-integration');
    await control(`/__test/integrations/${integrationId}`, { failingDeliveries: 3 }, 'PATCH');
    await card.getByRole('button', { name: 'Rotar token' }).click();
    await modal(page).locator('.secrets-saved').click();
    await expect.poll(() => card.locator('.error').textContent()).toBe('3 avisos de salida sin entregar (se siguen reintentando)');
    await page.context().close();
  });

  it('lets a member without rights only copy the address, and shows nothing when there is none', async () => {
    const { page: ana, id } = await groupPage();
    await panel(ana).locator('.integration-new').click();
    await modal(ana).locator('input').first().fill('Landing');
    await modal(ana).locator('.integration-save').click();
    await modal(ana).locator('.secrets-saved').click();

    const bruno = await openGroup(id, BRUNO);
    const card = panel(bruno).locator('.integration-card');
    await card.waitFor();
    expect(await card.getByRole('button').allTextContents()).toEqual(['Copiar URL']);
    expect(await panel(bruno).locator('.integration-new').count()).toBe(0);

    await panel(ana).locator('.integration-card').getByRole('button', { name: 'Desconectar' }).click();
    await expect.poll(() => panel(ana).locator('.integration-card').count()).toBe(0);
    await bruno.reload();
    await bruno.locator('.conv-details').waitFor();
    await bruno.locator('.details-members').waitFor();
    expect(await panel(bruno).count()).toBe(0);
    await ana.context().close();
    await bruno.context().close();
  });
});
