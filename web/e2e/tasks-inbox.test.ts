// The task inbox against the double: "Nuevas" on the tasks screen, an item pushed again for its task,
// opening a task before the service hears it was seen, marking everything seen, and the folded section.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { conversationBrowser } from './conversation-support';
import { detail, ids, openIssues, seedTask, service, taskRequests } from './tasks-support';
import { socketConnected } from './support/socket';

const browserOf = conversationBrowser();

const section = (page: Page) => page.getByRole('region', { name: 'Nuevas' });
const items = (page: Page) =>
  section(page)
    .locator('.issues-inbox-item')
    .evaluateAll((els) => els.map((el) => `${el.querySelector('.issues-inbox-why')?.textContent} | ${el.querySelector('.issue-row-title')?.textContent}`));
const inbox = (issueId: string, reason = 'assigned') => control('/__test/issues/inbox', { userId: ids.ana, issueId, reason, actorId: ids.bruno });

describe('the task inbox', () => {
  it('keeps one item per task, newest first, and marks its rows new', async () => {
    const load = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.ana] });
    const parts = await seedTask({ title: 'Pedir repuestos', assigneeIds: [ids.ana] });
    await seedTask({ title: 'Sin novedad', assigneeIds: [ids.ana] });
    await inbox(load.id);
    await inbox(parts.id, 'review');
    const page = await openIssues(browserOf());
    await expect.poll(() => items(page)).toEqual(['Te piden revisarla · Bruno Salazar | Pedir repuestos', 'Te la asignaron · Bruno Salazar | Cargar camiones']);

    await inbox(load.id, 'reviewed');
    await expect.poll(() => items(page)).toEqual(['Ya la revisaron · Bruno Salazar | Cargar camiones', 'Te piden revisarla · Bruno Salazar | Pedir repuestos']);
    expect(await section(page).locator('.issues-inbox-toggle').textContent()).toBe('▾ 🔔 Nuevas · 2');

    const listed = page.locator('.issues-section .issue-row');
    const dotted = await listed.evaluateAll((rows) =>
      rows.map((row) => `${row.querySelector('.issue-row-title')?.textContent}:${row.querySelector('.issue-new-dot[aria-label="Nueva"]') ? 'new' : '-'}`),
    );
    expect(dotted.sort()).toEqual(['Cargar camiones:new', 'Pedir repuestos:new', 'Sin novedad:-']);
    await page.context().close();
  });

  it('drops an opened task at once, before the service answers, and empties on "Marcar todas como vistas"', async () => {
    const load = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.ana] });
    const parts = await seedTask({ title: 'Pedir repuestos', assigneeIds: [ids.ana] });
    await inbox(load.id);
    await inbox(parts.id);
    const page = await openIssues(browserOf());
    await expect.poll(async () => (await items(page)).length).toBe(2);
    await service().script({ method: 'POST', path: '/api/v1/issues/inbox/seen', delayMs: 2000 });

    await section(page).locator('.issue-row', { hasText: 'Cargar camiones' }).click();
    await detail(page).locator('.state-bar').waitFor();
    await expect.poll(() => items(page)).toEqual(['Te la asignaron · Bruno Salazar | Pedir repuestos']);
    const seen = (await service().requests('/api/v1/issues/inbox/seen')).map((r) => ({ body: r.body, answered: r.status !== undefined }));
    expect(seen).toEqual([{ body: { issueIds: [load.id] }, answered: false }]);

    await page.keyboard.press('Escape');
    await detail(page).waitFor({ state: 'detached' });
    await section(page).getByRole('button', { name: 'Marcar todas como vistas' }).click();
    await section(page).waitFor({ state: 'detached' });
    await expect.poll(async () => (await taskRequests()).filter((r) => r.call === 'POST /api/v1/issues/inbox/seen').map((r) => r.body)).toEqual([
      { issueIds: [load.id] },
      {},
    ]);
    await page.context().close();
  });

  it('gets the item of a task given to the user elsewhere, and loses it on every page when one marks it seen', async () => {
    const task = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.bruno] });
    const first = await openIssues(browserOf());
    const second = await openIssues(browserOf());
    // The change reaches the pages on their sockets: both must be connected to hear it.
    for (const page of [first, second]) await socketConnected(page);
    await control(`/__test/issues/${task.id}/change`, { actorId: ids.bruno, patch: { assigneeIds: [ids.ana] } });
    for (const page of [first, second]) await expect.poll(() => items(page)).toEqual(['Te la asignaron · Bruno Salazar | Cargar camiones']);
    await section(first).getByRole('button', { name: 'Marcar todas como vistas' }).click();
    await section(second).waitFor({ state: 'detached' });
    await first.context().close();
    await second.context().close();
  });

  it('remembers the folded section across a reload', async () => {
    const load = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.ana] });
    await inbox(load.id);
    const page = await openIssues(browserOf());
    const toggle = section(page).locator('.issues-inbox-toggle');
    await expect.poll(() => toggle.getAttribute('aria-expanded')).toBe('true');
    await toggle.click();
    await expect.poll(() => toggle.textContent()).toBe('▸ 🔔 Nuevas · 1 · clic para verlas');
    expect(await page.evaluate(() => localStorage.getItem('tolmur.issues.inbox-open'))).toBe('0');
    expect(await section(page).getAttribute('class')).toContain('is-collapsed');
    expect(await section(page).locator('.issues-inbox-item').count()).toBe(0);

    await page.reload();
    await section(page).waitFor();
    expect([await section(page).getAttribute('class'), await toggle.getAttribute('aria-expanded')]).toEqual(['issues-inbox is-collapsed', 'false']);
    await toggle.click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('tolmur.issues.inbox-open'))).toBe('1');
    await expect.poll(async () => (await items(page)).length).toBe(1);
    await page.context().close();
  });
});
