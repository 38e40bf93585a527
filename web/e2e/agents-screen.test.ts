// The organization's agents in Chromium against the double: the cards' chips, figures and search, the
// new agent with a group it could not join, the token shown once, a new token and turning one off.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { control, resetService } from './frame-support';
import { calendarPage, dialog, go, ids, serviceUrl, toasts } from './calendar-support';

withBrowser();
beforeEach(() => resetService());

const ORG = '0a000000-0000-4000-8000-000000000001';
const QX = '0b000000-0000-4000-8000-0000000000a1';
const NOW = new Date('2026-12-16T14:00:00.000Z');
const hoursAgo = (h: number) => new Date(NOW.getTime() - h * 3_600_000).toISOString();

const seedAgents = (agents: Record<string, unknown>[], extra: Record<string, unknown> = {}) => control(`/__test/org-agents/${ORG}`, { agents, ...extra }, 'PUT');

async function agentsPage(): Promise<Page> {
  const page = await calendarPage(browser, { timezoneId: 'America/Bogota', time: NOW });
  await go(page, '/agentes');
  await page.waitForSelector('.agents-page');
  return page;
}

const card = (page: Page, name: string) => page.locator('.agent-card', { has: page.locator('.agent-name', { hasText: `@${name}` }) });

/** Answers the next browser confirmation and keeps its text. */
function answerConfirm(page: Page, accept: boolean): Promise<string> {
  return new Promise((done) =>
    page.once('dialog', (d) => {
      done(d.message());
      void (accept ? d.accept() : d.dismiss());
    }),
  );
}

describe('the agents list', () => {
  it('shows connection chips, alerts, groups and figures, a search above three agents, and turning one off', async () => {
    const task = (await control('/__test/issues', { createdBy: ids.ana, conversationId: ids.convOps, title: 'Revisar guías', assigneeIds: [ids.ana] })) as { id: string };
    await seedAgents([
      { id: QX, name: 'Qx', title: 'Soporte', owner: { name: 'Ana Restrepo' }, connected: true, lastUsedAt: hoursAgo(23),
        webhook: { allMessages: true, host: 'hooks.andes.test', pending: 2, lastDeliveredAt: hoursAgo(2) },
        groups: [{ id: ids.convOps, name: 'Operaciones' }], hiddenGroups: 3,
        tasks: { open: 2, done: 5, recent: [{ id: task.id, status: 'in_progress', title: 'Revisar guías', chat: { id: ids.convOps, name: 'Operaciones' }, updatedAt: hoursAgo(1) }] } },
      { name: 'Codex', owner: { name: 'Bruno Salazar' }, connected: true, lastUsedAt: hoursAgo(25), tasks: { open: 1, done: 0, recent: [] } },
      { name: 'Nuevo', connected: true, lastUsedAt: null },
      { name: 'Viejo', connected: false, canManage: false },
    ]);
    const page = await agentsPage();
    await expect.poll(() => page.locator('.agent-card').count()).toBe(4);
    expect(await page.locator('.agent-chip.conn').evaluateAll((chips) => chips.map((c) => [c.getAttribute('data-state'), c.textContent]))).toEqual([
      ['on', 'Conectado · usado hace 23 h'],
      ['idle', 'Conectado · usado hace 1 d'],
      ['idle', 'Token listo · sin usar aún'],
      ['off', 'Sin token'],
    ]);
    const qx = card(page, 'Qx');
    expect(await qx.locator('.agent-chip.alert').textContent()).toBe('⚡ Responde al instante · todo');
    expect(await qx.locator('.agent-webhook').textContent()).toBe('Webhook: hooks.andes.test · 2 avisos sin entregar · último aviso hace 2 h');
    expect(await qx.locator('.agent-groups-line').textContent()).toBe('Grupos# Operaciones+3 que no ves');
    expect(await qx.locator('.agent-task').textContent()).toBe('En procesoRevisar guías# Operaciones · hace 1 h');
    expect(await card(page, 'Viejo').getByRole('button', { name: 'Apagar' }).count()).toBe(0);
    // A recent task opens its detail; closing it asks for the list again.
    const lists = async () => (await double(serviceUrl()).requests(`/api/v1/organizations/${ORG}/agents`)).filter((r) => r.method === 'GET').length;
    const before = await lists();
    await qx.locator('.agent-task').click();
    // The detail's title is its editable field.
    await expect
      .poll(() => dialog(page).locator('input, textarea').evaluateAll((fields) => fields.map((f) => (f as HTMLInputElement).value)))
      .toContain('Revisar guías');
    await page.keyboard.press('Escape');
    await expect.poll(lists).toBe(before + 1);
    expect(await page.locator('.agents-figure b').allTextContents()).toEqual(['4', '3', '5']);

    const search = page.getByLabel('Buscar agente, dueño o grupo');
    await search.fill('bruno');
    await expect.poll(() => page.locator('.agent-name').allTextContents()).toEqual(['@Codex']);
    await search.fill('');

    const cancelled = answerConfirm(page, false);
    await card(page, 'Nuevo').getByRole('button', { name: 'Apagar' }).click();
    await cancelled;
    const asked = answerConfirm(page, true);
    await card(page, 'Nuevo').getByRole('button', { name: 'Apagar' }).click();
    expect(await asked).toBe('¿Apagar a @Nuevo? Se revocan sus tokens y sale de la empresa. Sus mensajes y tareas quedan como historia.');
    await expect.poll(() => toasts(page)).toContain('@Nuevo apagado');
    await expect.poll(() => page.locator('.agent-card').count()).toBe(3);
    expect(await search.count()).toBe(0);
    const deletes = (await double(serviceUrl()).requests(`/api/v1/organizations/${ORG}/agents`)).filter((r) => r.method === 'DELETE');
    expect(deletes).toHaveLength(1);
    await page.context().close();
  });

  it('says the organization has none yet, and how to start', async () => {
    const page = await agentsPage();
    await expect.poll(() => page.locator('.empty').textContent()).toBe('Andes Logística aún no tiene agentes. Crea el primero y conéctalo por MCP.');
    await seedAgents([], { canCreate: false });
    await page.reload();
    await expect.poll(() => page.locator('.empty').textContent()).toBe('Andes Logística aún no tiene agentes.');
    expect(await page.getByRole('button', { name: '＋ Nuevo agente' }).count()).toBe(0);
    await page.context().close();
  });
});

describe('two organizations', () => {
  it('drops the answer for an organization no longer chosen, even when it lands last', async () => {
    const CARIBE = '0a000000-0000-4000-8000-000000000002';
    await control('/__test/bootstrap-overrides', {
      userId: ids.ana,
      fields: { organizations: [{ id: ORG, name: 'Andes Logística', myRole: 'admin' }, { id: CARIBE, name: 'Caribe Puertos', myRole: 'admin' }] },
    });
    const svc = double(serviceUrl());
    const listOf = (name: string) => ({ canCreate: false, agents: [{ id: QX, name, createdAt: hoursAgo(5), groups: [], hiddenGroups: 0, connected: true, canManage: false, tasks: { open: 0, done: 0, recent: [] } }] });
    const andes = await svc.script({ method: 'GET', path: `/api/v1/organizations/${ORG}/agents`, hold: true, status: 200, body: listOf('andes-bot') });
    await svc.script({ method: 'GET', path: `/api/v1/organizations/${CARIBE}/agents`, status: 200, body: listOf('caribe-bot') });
    const page = await agentsPage();
    await svc.held(andes.id);
    // Waited for from here: a wait set up just before the release can miss the answer it lets through.
    let lateCame = false;
    const late = page.waitForResponse((r) => r.url().endsWith(`/organizations/${ORG}/agents`)).then((r) => ((lateCame = true), r));
    await page.locator('.agents-orgs button', { hasText: 'Caribe Puertos' }).click();
    await card(page, 'caribe-bot').waitFor();
    expect(lateCame, 'the held answer came back before it was let through').toBe(false);
    await svc.release(andes.id);
    await (await late).finished();
    // The page has read the late answer and drawn after it: what it shows is still the chosen organization's.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await page.locator('.agent-name').allTextContents()).toEqual(['@caribe-bot']);
    await page.context().close();
  });
});

describe('tokens', () => {
  it('creates an agent, lists the group it could not join and drops the token when the dialog closes', async () => {
    await seedAgents([], { refuseJoins: [ids.convOpsThread] });
    const page = await agentsPage();
    await page.getByRole('button', { name: '＋ Nuevo agente' }).click();
    const form = dialog(page);
    const create = form.getByRole('button', { name: 'Crear agente' });
    await form.getByLabel('Nombre (así lo mencionan: @nombre)').fill(' a ');
    expect(await create.isDisabled()).toBe(true);
    await form.getByLabel('Nombre (así lo mencionan: @nombre)').fill('Soporte Bot #1');
    expect(await form.locator('.agent-groups label').allTextContents()).toEqual(['# Operaciones', '# Ruta Medellín']);
    await form.getByLabel('# Operaciones').check();
    await form.getByLabel('# Ruta Medellín').check();
    await create.click();
    // "#" is not a character the service takes in a name: the form stays as it was, with the reason.
    await expect.poll(() => form.locator('.error').count()).toBe(1);
    expect(await form.getByLabel('Nombre (así lo mencionan: @nombre)').inputValue()).toBe('Soporte Bot #1');
    expect(await form.getByLabel('# Operaciones').isChecked()).toBe(true);
    await form.getByLabel('Nombre (así lo mencionan: @nombre)').fill('Soporte Bot 1');
    await create.click();

    await expect.poll(() => dialog(page).locator('h3').first().textContent()).toContain('Token de @Soporte Bot 1');
    const token = dialog(page);
    expect(await token.locator('.error').textContent()).toBe('No se pudo sumar a: Ruta Medellín');
    const values = await token.locator('input').evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value));
    expect(values[1]).toBe(`${serviceUrl()}/api/mcp`);
    expect(values[2]).toBe(`claude mcp add --transport http tolmur-soporte-bot-1 ${serviceUrl()}/api/mcp --header "Authorization: Bearer ${values[0]}"`);
    await expect.poll(() => page.locator('.agent-name').allTextContents()).toEqual(['@Soporte Bot 1']);
    await token.getByRole('button', { name: 'Listo, lo guardé' }).click();
    await expect.poll(() => page.locator('.modal').count()).toBe(0);
    expect(await page.content()).not.toContain(values[0]);
    await page.context().close();
  });

  it('asks before a new token, then shows it once', async () => {
    await seedAgents([{ name: 'Codex', connected: true, lastUsedAt: hoursAgo(1) }]);
    const page = await agentsPage();
    const asked = answerConfirm(page, true);
    await card(page, 'Codex').getByRole('button', { name: '⟳ Token' }).click();
    expect(await asked).toBe('¿Generar un token nuevo para @Codex? El actual deja de funcionar al instante.');
    const shown = dialog(page).locator('input').first();
    await expect.poll(() => shown.inputValue()).toMatch(/^[\w-]{24}$/);
    expect(await dialog(page).locator('.error').count()).toBe(0);
    await page.context().close();
  });
});
