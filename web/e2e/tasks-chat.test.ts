// A chat's tasks against the double: the list of the details panel with its folded closed tasks, the
// cards of task messages sharing their detail requests (on the harness page, as the chat hides task
// messages until its activity switch is on), the cards' compact reply, and the strip of a side chat
// about a task.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { signInClean } from './support/features';
import { openHarness } from './support/harness';
import { conversationBrowser, openAt, seed } from './conversation-support';
import { ids, openIssues, seedTask, service, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();

const titles = (page: Page, selector: string) => page.locator(selector).evaluateAll((rows) => rows.map((r) => r.querySelector('.issue-row-title')?.textContent));
const detailGets = async (taskId: string) => (await taskRequests(taskId)).filter((r) => r.call === `GET /api/v1/issues/${taskId}`).length;

describe("a chat's task list", () => {
  it('with every task closed says so, and unfolds them newest closed first', async () => {
    const { id } = (await control('/__test/conversations', { name: 'Bodega', memberIds: [ids.ana, ids.bruno] })) as { id: string };
    for (const [title, day] of [['Primera', 1], ['Tercera', 3], ['Segunda', 2]] as const) {
      await seedTask({ conversationId: id, title, status: 'done', closedAt: `2026-12-0${day}T10:00:00.000Z` });
    }
    const page = await openAt(browserOf(), `/c/${id}`);
    const list = page.locator('.conv-details .conv-issues');
    const toggle = list.locator('.conv-issues-done');
    await expect.poll(() => toggle.textContent()).toBe('› Completados · 3');
    expect([await toggle.getAttribute('aria-expanded'), await list.locator('p').first().textContent()]).toEqual(['false', 'No hay tareas abiertas aquí.']);
    expect(await list.locator('.issue-row').count()).toBe(0);
    await toggle.click();
    await expect.poll(() => titles(page, '.conv-details .conv-issues-closed .issue-row')).toEqual(['Tercera', 'Segunda', 'Primera']);
    expect([await toggle.textContent(), await toggle.getAttribute('aria-expanded')]).toEqual(['⌄ Completados · 3', 'true']);
    await page.context().close();
  });
});

describe('task cards', () => {
  async function harnessPage() {
    const { page } = await openHarness(browserOf(), serviceUrl());
    await signInClean(page, serviceUrl());
    await service().clearRequests();
    return page;
  }

  it('of tasks the store lacks wait with "…", share one request per task, show the last two comments and answer with Enter', async () => {
    const page = await harnessPage();
    // Made after the sign-in's loads, so only the cards bring them in.
    const five = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.bruno] });
    const two = await seedTask({ title: 'Pedir repuestos', assigneeIds: [ids.bruno] });
    await control(`/__test/issues/${five.id}/events`, { count: 9, actorId: ids.bruno });
    await control(`/__test/issues/${two.id}/events`, { count: 3, actorId: ids.bruno });
    const held = await Promise.all([five, two].map((t) => service().script({ method: 'GET', path: `/api/v1/issues/${t.id}`, hold: true })));
    const mounted = [five, two, five, two, five, two].map((t) => ({ issueId: t.id, creatorId: ids.ana }));
    await page.evaluate((list) => window.harness!.mountTaskCards(list), mounted);

    const cards = page.locator('#task-cards .task-card');
    for (const script of held) await service().held(script.id);
    expect(await cards.evaluateAll((els) => els.map((el) => `${el.textContent}:${el.getAttribute('aria-busy')}`))).toEqual(Array(6).fill('…:true'));
    for (const script of held) await service().release(script.id);

    const comments = (n: number) => cards.nth(n).locator('.task-card-comment').allTextContents();
    await expect.poll(() => comments(0)).toEqual(['Bruno Avance 7', 'Bruno Avance 9']);
    await expect.poll(() => comments(1)).toEqual(['Bruno Avance 1', 'Bruno Avance 3']);
    expect(await cards.nth(4).locator('.task-card-all').textContent()).toBe('Ver los 5 comentarios');
    expect(await cards.nth(1).locator('.task-card-all').count()).toBe(0);
    expect(await cards.nth(0).locator('.task-card-top').textContent()).toBe('☑ Tarea de Ana');
    expect([await detailGets(five.id), await detailGets(two.id)]).toEqual([1, 1]);

    const reply = cards.nth(2).getByRole('textbox', { name: 'Comenta esta tarea…' });
    await reply.fill('Listo, salen hoy');
    await reply.press('Enter');
    await expect.poll(() => comments(0)).toEqual(['Bruno Avance 9', 'Tú Listo, salen hoy']);
    expect(await cards.nth(4).locator('.task-card-all').textContent()).toBe('Ver los 6 comentarios');
    const posted = (await taskRequests(five.id)).filter((r) => r.call.startsWith('POST'));
    expect(posted.map((r) => [r.call, r.body])).toEqual([[`POST /api/v1/issues/${five.id}/comments`, { body: 'Listo, salen hoy' }]]);
    expect([await detailGets(five.id), await detailGets(two.id), await reply.inputValue()]).toEqual([2, 1, '']);
    await page.context().close();
  });

  it('stand in the chat for its task messages', async () => {
    const task = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.bruno] });
    const { lastSeq } = await seed(ids.convOps, { messages: [{ authorId: ids.bruno, kind: 'system', body: JSON.stringify({ k: 'issue.created', issueId: task.id }) }] });
    const page = await openAt(browserOf(), `/c/${ids.convOps}?m=${lastSeq}`);
    const card = page.locator(`#msg-${ids.convOps}-${lastSeq} .task-card`);
    await expect.poll(() => card.locator('.task-card-title').textContent()).toBe('Cargar camiones');
    expect(await card.locator('.task-card-top').textContent()).toBe('☑ Tarea de Bruno');
    await card.locator('.task-card-title').click();
    await page.locator('.modal .issue-detail').waitFor();
    await page.context().close();
  });
});

describe('a side chat about a task', () => {
  it('shows the task and its sub-tasks above the composer, and adds a sub-task that lives in the side chat', async () => {
    const task = await seedTask({ title: 'Preparar auditoría', assigneeIds: [ids.ana] });
    for (const [title, status] of [['Reunir actas', 'done'], ['Llamar al banco', 'open'], ['Revisar inventario', 'open']]) {
      await seedTask({ title, status, parentIssueId: task.id, assigneeIds: [ids.ana] });
    }
    const page = await openIssues(browserOf());
    await page.locator('.issues-section .issue-row:not(.is-child)', { hasText: 'Preparar auditoría' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: /Hablar aparte/ }).click();
    const dialog = page.locator('.modal');
    await dialog.getByRole('button', { name: /Bruno/ }).click();
    await dialog.getByRole('button', { name: '💬 Abrir sidechat' }).click();
    await page.waitForURL((url) => url.pathname.startsWith('/c/') && !url.pathname.endsWith(ids.convOps));
    const sideId = new URL(page.url()).pathname.slice(3);

    const strip = page.locator('.side-issue-strip');
    await expect.poll(() => strip.locator('.side-issue-title').textContent()).toBe('◆ Preparar auditoría · ☑ 1/3');
    await strip.getByRole('button', { name: '＋ Subtarea' }).click();
    const subtasks = page.locator('.modal', { hasText: 'Subtareas de «Preparar auditoría»' });
    const input = subtasks.getByRole('textbox', { name: 'Título de la subtarea' });
    await input.fill('Revisar facturas');
    await input.press('Enter');
    await expect.poll(() => strip.locator('.side-issue-title').textContent()).toBe('◆ Preparar auditoría · ☑ 1/4');
    const made = (await taskRequests(task.id)).find((r) => r.call === `POST /api/v1/issues/${task.id}/children`);
    expect(made?.body).toMatchObject({ title: 'Revisar facturas', conversationId: sideId });
    await subtasks.getByRole('button', { name: 'Listo' }).click();

    // In the side chat's own list the sub-task stands as a row of its own: its parent lives elsewhere.
    const row = page.locator('.conv-details .conv-issues .issue-row', { hasText: 'Revisar facturas' });
    await expect.poll(() => row.getAttribute('class')).not.toContain('is-child');
    expect(await row.locator('.issue-row-meta').textContent()).toContain('↳ Preparar auditoría');
    await page.context().close();
  });
});
