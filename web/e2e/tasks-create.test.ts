// Making tasks against the double: the new-task dialog of the create menu, the quick form of the tasks
// page, sub-tasks with who sees them, and a side chat about a task.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, script } from './frame-support';
import { conversationBrowser, openAt } from './conversation-support';
import { overrideBootstrap } from './layout-support';
import { detail, ids, openIssues, openTask, seedTask, service, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();

/** The creation requests the page sent, as "METHOD path" with their bodies. */
async function creations() {
  const all = await service().requests('/api/v1/');
  return all
    .filter((r) => r.method === 'POST' && /\/issues(\/[^/]+\/children)?$|\/side$/.test(r.url))
    .map((r) => ({ call: `${r.method} ${r.url}`, body: r.body as Record<string, unknown>, status: r.status }));
}

const dialog = (page: Page) => page.locator('.modal:has(.new-issue)');
const quick = (page: Page) => page.locator('.issue-quick');
const board = (page: Page) => page.locator('.issues-board');
const row = (page: Page, title: string) => page.locator('.issues-board .issue-row', { has: page.locator('.issue-row-title', { hasText: new RegExp(`^${title}$`) }) });

async function openNewTask(page: Page) {
  await page.locator('.quick-create-side').click();
  await page.locator('.ctx-item', { hasText: 'Nueva tarea' }).click();
  await dialog(page).waitFor();
}

describe('the new-task dialog', () => {
  it('hides the owners when made personal and sends only the title and date', async () => {
    const page = await openAt(browserOf(), '/');
    await openNewTask(page);
    const where = dialog(page).locator('select');
    await where.selectOption(ids.convOps);
    const chips = dialog(page).locator('[role="group"] button');
    expect(await chips.allTextContents()).toEqual(['Ana Restrepo (tú)', 'Bruno Salazar', '🤖 Qx']);
    expect(await dialog(page).locator('button[aria-pressed="true"]').allTextContents()).toEqual(['Ana Restrepo (tú)']);
    await where.selectOption('__personal');
    expect(await chips.count()).toBe(0);
    expect(await dialog(page).locator('.hint').textContent()).toBe('🔒 Solo tú lo ves. No está en ningún chat ni lo ve nadie más.');
    await dialog(page).locator('input').first().fill('Renovar el pase');
    await dialog(page).locator('input[type="date"]').fill('2026-03-01');
    await dialog(page).locator('button[type="submit"]').click();
    await dialog(page).waitFor({ state: 'detached' });
    expect(await creations()).toEqual([{ call: 'POST /api/v1/issues', body: { title: 'Renovar el pase', dueDate: '2026-03-01' }, status: 200 }]);
    await page.context().close();
  });

  it('stays open with the refusal and the typed title after a 400', async () => {
    const page = await openAt(browserOf(), '/');
    await openNewTask(page);
    await dialog(page).locator('select').selectOption(ids.convOps);
    await script({ method: 'POST', path: `/api/v1/conversations/${ids.convOps}/issues`, status: 400, error: { code: 'invalid_request', message: 'El título no sirve' } });
    await dialog(page).locator('input').first().fill('Revisar flota');
    await dialog(page).locator('button[type="submit"]').click();
    await expect.poll(() => dialog(page).locator('.error-line').textContent()).toContain('El título no sirve');
    expect(await dialog(page).locator('input').first().inputValue()).toBe('Revisar flota');
    expect((await creations()).map((r) => [r.body, r.status])).toEqual([[{ title: 'Revisar flota', assigneeIds: [ids.ana], dueDate: null, originMessageId: null }, 400]]);
    await page.context().close();
  });
});

describe('the quick form', () => {
  it('keeps "Añadir" off for one character, and empties title and date after adding while keeping where and who', async () => {
    const page = await openIssues(browserOf());
    const title = quick(page).getByLabel('Qué hay que resolver');
    await title.fill('x');
    const add = quick(page).locator('button', { hasText: 'Añadir' });
    expect(await add.isDisabled()).toBe(true);
    await title.fill('Cargar el camión');
    await quick(page).getByLabel('Grupo o chat').selectOption(ids.convOps);
    await quick(page).getByLabel('Responsable').selectOption(ids.bruno);
    await quick(page).getByLabel('Fecha límite').fill('2026-04-02');
    await title.press('Enter');
    await expect.poll(() => title.inputValue()).toBe('');
    await title.fill('Otra');
    expect([await quick(page).getByLabel('Fecha límite').inputValue(), await quick(page).getByLabel('Grupo o chat').inputValue(), await quick(page).getByLabel('Responsable').inputValue()]).toEqual([
      '',
      ids.convOps,
      ids.bruno,
    ]);
    expect((await creations()).map((r) => [r.call, r.body])).toEqual([
      [`POST /api/v1/conversations/${ids.convOps}/issues`, { title: 'Cargar el camión', ownerId: ids.bruno, dueDate: '2026-04-02' }],
    ]);
    await page.context().close();
  });

  it('a personal task shows under "Mis tareas", and its detail says it is mine, not nobody\'s', async () => {
    const page = await openIssues(browserOf());
    const title = quick(page).getByLabel('Qué hay que resolver');
    await title.fill('Renovar la licencia');
    await title.press('Enter');
    await row(page, 'Renovar la licencia').waitFor();
    expect(await board(page).getByRole('group', { name: 'Responsables' }).locator('button[aria-pressed="true"]').textContent()).toMatch(/^Mis tareas/);
    expect((await creations()).map((r) => r.call)).toEqual(['POST /api/v1/issues']);
    await row(page, 'Renovar la licencia').locator('.issue-row-title').click();
    await detail(page).locator('.state-bar').waitFor();
    const text = await detail(page).textContent();
    expect(text).toContain('Solo tú lo ves');
    expect(text).not.toContain('Sin asignar');
    expect(text).not.toContain('Nadie la tiene');
    await page.context().close();
  });

  it('gives the task to me when the chosen owner left the chat', async () => {
    const page = await openIssues(browserOf());
    const title = quick(page).getByLabel('Qué hay que resolver');
    await title.fill('Revisar llantas');
    await quick(page).getByLabel('Grupo o chat').selectOption(ids.convOps);
    await quick(page).getByLabel('Responsable').selectOption(ids.bruno);
    await overrideBootstrap({ conversations: { [ids.convOps]: { memberIds: [ids.ana] } } });
    await control('/__test/socket/account-event', { userId: ids.ana, event: { type: 'scope.changed' } });
    await expect.poll(() => quick(page).getByLabel('Responsable').locator('option').allTextContents()).toEqual(['Participante', 'Yo']);
    await title.press('Enter');
    await expect.poll(async () => (await creations()).map((r) => r.body)).toEqual([{ title: 'Revisar llantas', ownerId: ids.ana, dueDate: null }]);
    await page.context().close();
  });
});

/** Opens the sub-task dialog of a task from its row's "＋" and types a title. */
async function subtaskForm(page: Page, title: string) {
  const target = row(page, title);
  await target.hover();
  await target.locator('.issue-row-add').click();
  const form = page.locator('.modal .subtask-form');
  await form.getByLabel('Título de la subtarea').fill('Pedir cotización');
  return form;
}

describe('sub-tasks', () => {
  it.each([
    ['a chat of one organization', ids.convOps, '👁 Todo el chat'],
    ['a chat of two organizations', ids.convPuerto, '🔒 Solo Andes Logística'],
  ])('start in %s at its visibility and offer all three', async (_place, conversationId, start) => {
    await seedTask({ title: 'Padre', conversationId, assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    const form = await subtaskForm(page, 'Padre');
    const chips = form.locator('.subtask-visibility button');
    expect(await chips.allTextContents()).toEqual(['👁 Todo el chat', '🔒 Solo Andes Logística', '🔒 Privada']);
    expect(await form.locator('.subtask-visibility button[aria-pressed="true"]').allTextContents()).toEqual([start]);
    await page.context().close();
  });

  it('turns private for someone from outside the chat, with the hint, and lists the new sub-task', async () => {
    const parent = await seedTask({ title: 'Padre', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    const form = await subtaskForm(page, 'Padre');
    await form.locator('button', { hasText: 'Otra persona' }).click();
    const pick = form.getByLabel('Otra persona');
    expect(await pick.locator('option').allTextContents()).toEqual(['Elige a alguien…', 'Carla Mejía · Caribe Textiles']);
    await pick.selectOption(ids.carla);
    expect(await form.locator('.subtask-visibility button', { hasText: 'Todo el chat' }).isDisabled()).toBe(true);
    expect(await form.locator('.subtask-outsider').textContent()).toBe('Carla no está en este chat: la tarea queda restringida y solo verá la tarea, no el chat.');
    await form.locator('button', { hasText: 'Añadir' }).click();
    await page.locator('.modal .subtasks h4', { hasText: 'Subtareas · 0/1' }).waitFor();
    expect((await creations()).map((r) => [r.call, r.body])).toEqual([
      [`POST /api/v1/issues/${parent.id}/children`, { title: 'Pedir cotización', assigneeIds: [ids.ana, ids.carla], visibility: 'private' }],
    ]);
    await page.context().close();
  });
});

describe('sub-tasks in the task detail', () => {
  it('adds one, switches to it, and lets its creator change who sees it', async () => {
    const parent = await seedTask({ title: 'Padre', assigneeIds: [ids.ana] });
    const page = await openTask(browserOf(), parent.id);
    expect(await detail(page).locator('.subtasks .hint').textContent()).toBe('Divide la tarea en subtareas para cada persona. Puedes hacer que solo tu empresa las vea.');
    const title = detail(page).getByLabel('Título de la subtarea');
    await title.fill('Hija');
    await title.press('Enter');
    await detail(page).locator('.subtasks h4', { hasText: 'Subtareas · 0/1' }).waitFor();
    await detail(page).locator('.subtasks .issue-row.is-child', { hasText: 'Hija' }).click();
    await expect.poll(() => detail(page).locator('.issue-title-input').inputValue()).toBe('Hija');
    await detail(page).locator('.subtask-visibility button', { hasText: 'Privada' }).click();
    await expect.poll(async () => (await taskRequests()).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body)).toEqual([{ visibility: 'private' }]);
    const patch = (await taskRequests()).find((r) => r.call.startsWith('PATCH'))!;
    expect(patch.call).not.toContain(parent.id);
    await expect.poll(() => detail(page).locator('.subtask-visibility button[aria-pressed="true"]').textContent()).toBe('🔒 Privada');
    await page.context().close();
  });
});

describe('a side chat about a task', () => {
  it('opens with the people picked and the first message, and lands in it', async () => {
    const task = await seedTask({ title: 'Padre', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await row(page, 'Padre').click({ button: 'right' });
    await page.locator('.ctx-item', { hasText: 'Hablar aparte (sidechat)' }).click();
    const side = page.locator('.modal', { hasText: 'Abre un chat privado' });
    const go = side.locator('button', { hasText: '💬 Abrir sidechat' });
    expect(await go.isDisabled()).toBe(true);
    await side.locator('button', { hasText: 'Bruno' }).click();
    await side.getByLabel('Primer mensaje (opcional)').fill('  ¿Lo vemos hoy?  ');
    await go.click();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/^\/c\/[^/]+$/);
    const [made] = await creations();
    expect([made.call, made.body]).toEqual([`POST /api/v1/conversations/${ids.convOps}/side`, { issueId: task.id, userIds: [ids.bruno], question: '¿Lo vemos hoy?' }]);
    expect(new URL(page.url()).pathname).not.toBe(`/c/${ids.convOps}`);
    await page.context().close();
  });
});
