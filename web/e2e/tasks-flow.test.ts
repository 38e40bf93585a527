// The AI flow view of the tasks screen against the double: which column each task stands in, what a drop
// on another column sends, what ticket cards show, and how a card that changed stands out.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { conversationBrowser } from './conversation-support';
import { installStoppedClock } from './support/clock';
import { agentQx, detail, ids, openIssues, seedTask, taskRequests } from './tasks-support';
import { socketConnected } from './support/socket';

const browserOf = conversationBrowser();

const columnNames = {
  new: '📥 Sin asignar',
  work: '⚙️ En proceso',
  review: '👀 Por revisar',
  human: '🙋 Necesita una persona',
  done: '✅ Completadas',
};
type Column = keyof typeof columnNames;

async function openFlow(page: Page) {
  await page.locator('.issues-board').getByRole('button', { name: '🤖 Flujo IA' }).click();
  await page.locator('.issues-flow').waitFor();
}

const column = (page: Page, name: Column) => page.getByRole('region', { name: columnNames[name] });
const card = (page: Page, id: string) => page.locator(`.flow-card[data-issue-id="${id}"]`);
/** The column each card stands in, by task title. */
const placed = (page: Page) =>
  page.locator('.flow-column').evaluateAll((cols) =>
    Object.fromEntries(cols.flatMap((c) => [...c.querySelectorAll('.flow-card')].map((k) => [k.querySelector('.flow-card-title')?.getAttribute('title'), c.className.match(/\bflow-(new|work|review|human|done)\b/)?.[1]]))),
  );

/** Drags the card onto the column; answers whether the column took the drop. */
function dropOn(page: Page, id: string, to: Column) {
  return page.evaluate(
    ({ id, label }) => {
      const from = document.querySelector(`.flow-card[data-issue-id="${id}"]`)!;
      const target = document.querySelector(`.flow-column[aria-label="${label}"]`)!;
      const transfer = new DataTransfer();
      from.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      target.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      return !target.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    },
    { id, label: columnNames[to] },
  );
}

const patches = async (id: string) => (await taskRequests(id)).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body);
const change = (id: string, patch: Record<string, unknown>) => control(`/__test/issues/${id}/change`, { actorId: ids.bruno, patch });

describe('the AI flow view', () => {
  it('places each task by its stage and leaves out cancelled tasks and sub-tasks', async () => {
    const parent = await seedTask({ title: 'Nueva', assigneeIds: [] });
    await seedTask({ title: 'Sub', parentIssueId: parent.id, assigneeIds: [] });
    await seedTask({ title: 'Descartada', status: 'cancelled', assigneeIds: [ids.ana] });
    const asks = await seedTask({ title: 'Pregunta del agente', status: 'waiting', assigneeIds: [agentQx] });
    await seedTask({ title: 'Espera de Bruno', status: 'waiting', assigneeIds: [ids.bruno] });
    await seedTask({ title: 'A revisar', review: 'pending', assigneeIds: [agentQx] });
    await seedTask({ title: 'Hecha', status: 'done', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await openFlow(page);
    await expect.poll(() => placed(page)).toEqual({
      Nueva: 'new',
      'Pregunta del agente': 'human',
      'Espera de Bruno': 'work',
      'A revisar': 'review',
      Hecha: 'done',
    });
    expect(await card(page, asks.id).getByRole('button', { name: '💬 Responder al agente', exact: true }).count()).toBe(1);
    expect(await column(page, 'new').locator('h4').textContent()).toBe('📥 Sin asignar · 1');
    expect(await column(page, 'new').getByRole('button', { name: '🤖 Qx', exact: true }).count()).toBe(1);
    await page.reload();
    await page.locator('.issues-flow').waitFor();
    expect(await page.locator('.issues-board').getByRole('group', { name: 'Responsables' }).locator('[aria-pressed="true"]').textContent()).toMatch(/^Todas/);
    await page.context().close();
  });

  it('sends for each drop what its column means, and nothing on its own column', async () => {
    const nobody = await seedTask({ title: 'Sin nadie', assigneeIds: [] });
    const back = await seedTask({ title: 'Devolver', review: 'pending', assigneeIds: [agentQx] });
    const approve = await seedTask({ title: 'Aprobar', review: 'pending', assigneeIds: [agentQx] });
    const unassign = await seedTask({ title: 'Soltar', review: 'changes', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await openFlow(page);
    await card(page, nobody.id).waitFor();

    expect(await dropOn(page, back.id, 'review')).toBe(true);
    expect(await dropOn(page, nobody.id, 'work')).toBe(true);
    await detail(page).waitFor();
    await page.keyboard.press('Escape');
    await detail(page).waitFor({ state: 'detached' });

    await dropOn(page, back.id, 'work');
    await dropOn(page, approve.id, 'done');
    await dropOn(page, unassign.id, 'new');
    await expect.poll(() => patches(unassign.id)).toHaveLength(2);
    await expect.poll(() => patches(approve.id)).toHaveLength(1);
    await expect.poll(() => patches(back.id)).toHaveLength(1);
    expect([await patches(nobody.id), await patches(back.id), await patches(approve.id), await patches(unassign.id)]).toEqual([
      [],
      [{ review: 'changes', reviewNote: 'Devuelta desde el tablero: revisa los comentarios y archivos más recientes y continúa.' }],
      [{ review: 'approved' }],
      [{ review: null }, { assigneeIds: [], status: 'open' }],
    ]);
    await expect.poll(() => placed(page)).toMatchObject({ Devolver: 'work', Aprobar: 'done', Soltar: 'new' });
    await page.context().close();
  });

  it('shows a ticket by its client with its category, and a badge per priority', async () => {
    const ticket = await seedTask({ title: 'Ticket #42 · Cambio de clave', externalId: '42', externalMeta: { Cliente: 'Uni Norte', Prioridad: 'Crítica' }, assigneeIds: [] });
    const mid = await seedTask({ title: 'Media', externalMeta: { Prioridad: 'Media' }, assigneeIds: [] });
    const low = await seedTask({ title: 'Baja', externalMeta: { Prioridad: 'Baja' }, assigneeIds: [] });
    const none = await seedTask({ title: 'Sin prioridad', assigneeIds: [] });
    const page = await openIssues(browserOf());
    await openFlow(page);
    const shown = card(page, ticket.id);
    expect([await shown.locator('.flow-card-title').textContent(), await shown.locator('.flow-category').textContent()]).toEqual(['Uni Norte', 'Cambio de clave']);
    expect(await shown.locator('.flow-card-top').textContent()).toContain('#42');
    const badge = async (id: string) => ((await card(page, id).locator('.flow-priority').count()) ? await card(page, id).locator('.flow-priority').getAttribute('class') : null);
    expect([await badge(ticket.id), await badge(mid.id), await badge(low.id), await badge(none.id)]).toEqual([
      'flow-priority is-high',
      'flow-priority is-mid',
      'flow-priority is-low',
      null,
    ]);
    // Tasks of a group where others have a client ask for theirs.
    expect(await card(page, none.id).locator('.flow-card-noclient').textContent()).toBe('Sin cliente');
    await page.context().close();
  });

  it('moves a card the double changed, marked for 2.6 s, and without motion when the user asks for less', async () => {
    const task = await seedTask({ title: 'Viva', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await openFlow(page);
    await card(page, task.id).waitFor();
    expect(await card(page, task.id).getAttribute('class')).not.toContain('just-changed');
    // The change comes on the socket: it must be connected before the clock stops.
    await socketConnected(page);
    await installStoppedClock(page);
    await change(task.id, { review: 'pending' });
    const moved = column(page, 'review').locator(`.flow-card[data-issue-id="${task.id}"]`);
    await expect.poll(() => moved.getAttribute('class')).toContain('just-changed to-review');
    expect(await moved.evaluate((el) => getComputedStyle(el).animationName)).toBe('flow-arrive, flow-glow');
    await page.emulateMedia({ reducedMotion: 'reduce' });
    expect(await moved.evaluate((el) => getComputedStyle(el).animationName)).toBe('none');
    await page.clock.runFor(2500);
    expect(await moved.getAttribute('class')).toContain('just-changed');
    await page.clock.runFor(200);
    await expect.poll(() => moved.getAttribute('class')).not.toContain('just-changed');
    await page.context().close();
  });

  it('draws the cards of a long column near the view, each reached by scrolling and by the keyboard', async () => {
    const seeded = await Promise.all(Array.from({ length: 60 }, (_v, n) => seedTask({ title: `Pendiente ${n + 1}`, assigneeIds: [] })));
    const all = new Set(seeded.map((t) => t.id));
    const page = await openIssues(browserOf());
    await openFlow(page);
    await column(page, 'new').locator('.flow-card').first().waitFor();
    expect(await column(page, 'new').locator('h4').textContent()).toBe('📥 Sin asignar · 60');
    const drawn = () => column(page, 'new').locator('.flow-card').evaluateAll((cards) => cards.map((c) => c.getAttribute('data-issue-id')!));
    expect((await drawn()).length).toBeLessThan(60);
    // Scrolling the page down step by step draws every card once it comes near.
    const seen = new Set<string>();
    for (let step = 0; ; step += 1) {
      for (const id of await drawn()) seen.add(id);
      const atEnd = await page.locator('.page').evaluate((el) => {
        const end = el.scrollTop + el.clientHeight >= el.scrollHeight - 1;
        el.scrollTop += 500;
        return end;
      });
      if (atEnd || step > 100) break;
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    }
    expect(seen).toEqual(all);
    // From the top, Tab goes through the column's cards in order (and their chips), drawing each before the focus reaches it.
    await page.locator('.page').evaluate((el) => (el.scrollTop = 0));
    const first = column(page, 'new').locator('.flow-card').first();
    const order: string[] = [];
    await first.focus();
    const focused = () => page.evaluate(() => (document.activeElement?.classList.contains('flow-card') ? document.activeElement.getAttribute('data-issue-id') : null));
    for (let press = 0; press < 400 && order.length < 60; press += 1) {
      const id = await focused();
      if (id && !order.includes(id)) order.push(id);
      await page.keyboard.press('Tab');
    }
    expect(new Set(order)).toEqual(all);
    // The focused card stays drawn, and focused, while the page scrolls far from it.
    const last = order[59];
    await card(page, last).focus();
    await page.locator('.page').evaluate((el) => (el.scrollTop = 0));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    expect(await focused()).toBe(last);
    await page.context().close();
  });

  it('makes a card that changed while the view was closed glow once when it opens again', async () => {
    const task = await seedTask({ title: 'Lejos', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await openFlow(page);
    await card(page, task.id).waitFor();
    await page.locator('.issues-board').getByRole('button', { name: 'Lista' }).click();
    await page.locator('.issues-flow').waitFor({ state: 'detached' });
    await socketConnected(page);
    await change(task.id, { status: 'done' });
    await expect.poll(() => page.locator(`.issue-row[data-issue-id="${task.id}"]`).getAttribute('class')).toContain('is-done');
    await installStoppedClock(page);
    await openFlow(page);
    await expect.poll(() => card(page, task.id).getAttribute('class')).toContain('just-changed to-done');
    await page.clock.runFor(2700);
    await expect.poll(() => card(page, task.id).getAttribute('class')).not.toContain('just-changed');
    await page.locator('.issues-board').getByRole('button', { name: 'Lista' }).click();
    await page.locator('.issues-board').getByRole('button', { name: /^Todas/ }).click();
    await openFlow(page);
    await card(page, task.id).waitFor();
    expect(await card(page, task.id).getAttribute('class')).not.toContain('just-changed');
    await page.context().close();
  });
});
