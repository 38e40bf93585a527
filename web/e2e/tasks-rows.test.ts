// Task rows of the today screen against the double: the stall badge at its threshold, and the
// completion box of an approved task that is still at work.
import { describe, expect, it } from 'vitest';
import { conversationBrowser, openAt } from './conversation-support';
import { detail, ids, seedTask, service, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();
const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();

describe('task rows', () => {
  it('mark a task stalled from 48 hours in its status, not at 47', async () => {
    await seedTask({ title: 'Casi detenida', assigneeIds: [ids.ana], statusSince: hoursAgo(47) });
    await seedTask({ title: 'Detenida', assigneeIds: [ids.ana], statusSince: hoursAgo(48) });
    const page = await openAt(browserOf(), '/');
    const row = (title: string) => page.locator('.today-tasks .issue-row', { has: page.locator('.issue-row-title', { hasText: new RegExp(`^${title}$`) }) });
    await row('Detenida').locator('.issue-row-stall').waitFor();
    expect(await row('Detenida').locator('.issue-row-stall').textContent()).toBe('⏱ Detenido hace 2 días');
    expect(await row('Casi detenida').locator('.issue-row-stall').count()).toBe(0);
    await page.context().close();
  });

  it('reopen an approved task at work from its box, and undo to its status', async () => {
    const task = await seedTask({ title: 'Aprobada', assigneeIds: [ids.ana], status: 'in_progress', review: 'approved' });
    const page = await openAt(browserOf(), '/');
    const box = page.locator('.today-tasks .issue-row', { hasText: 'Aprobada' }).locator('.issue-check');
    expect([await box.getAttribute('aria-checked'), await box.getAttribute('aria-label')]).toEqual(['false', 'Completar']);
    await service().clearRequests();
    await box.click();
    await page.locator('.toast', { hasText: 'Tarea reabierta' }).locator('button', { hasText: 'Deshacer' }).click();
    await expect.poll(async () => (await taskRequests(task.id)).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body)).toEqual([
      { review: null },
      { status: 'open' },
      { status: 'in_progress' },
    ]);
    expect(await detail(page).count()).toBe(0);
    await page.context().close();
  });
});
