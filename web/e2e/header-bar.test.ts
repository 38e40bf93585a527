// The counters bar of a conversation inside the head's options popover, on the harness page: what it
// counts and marks, its three dialogs, hiding it for good, its labels on a narrow window, and the
// popover's closing and focus.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { asAna, clockAt } from './composer-support';
import { conversationBrowser } from './conversation-support';
import { overrideBootstrap } from './layout-support';
import { signInClean } from './support/features';
import { gotoHarness, openHarness } from './support/harness';
import { ids, seedTask, service } from './tasks-support';

const browserOf = conversationBrowser();
const HOUR = 3_600_000;

const popover = (page: Page) => page.locator('.head-popover');
const more = (page: Page) => page.locator('.head-more');
const modal = (page: Page) => page.locator('.modal');
const called = (page: Page) => page.locator('#header-bar').getAttribute('data-called');
const focused = (page: Page) => page.evaluate(() => document.activeElement?.className ?? '');

async function newChat(name: string, memberIds = [ids.ana, ids.bruno]) {
  return ((await control('/__test/conversations', { name, memberIds })) as { id: string }).id;
}

/** The harness signed in as Ana with the head of the conversation mounted, after `before` (given the page's clock, stopped at noon). */
async function headOf(conversationId: string, before?: (now: number) => Promise<unknown>) {
  // In Spanish, as the frame's texts on the harness page are.
  const { context, page } = await openHarness(browserOf(), serviceUrl(), { initScript: () => localStorage.setItem('brondix:lang', 'es') });
  await page.setViewportSize({ width: 1280, height: 800 });
  await signInClean(page, serviceUrl());
  if (before) await before(await clockAt(page, 12));
  await mount(page, conversationId);
  return { context, page };
}

async function mount(page: Page, conversationId: string) {
  await page.evaluate(async (id) => {
    await window.clientStore!.loadIssues({ conversationId: id });
    await window.harness!.mountHeaderBar({ conversationId: id, pinnedCount: 2 });
  }, conversationId);
  await more(page).waitFor();
}

async function openPopover(page: Page) {
  await more(page).click();
  await popover(page).waitFor();
}

const counters = (page: Page) =>
  page.locator('.hbar-btn').evaluateAll((buttons) => buttons.map((b) => `${b.getAttribute('aria-label')}${b.querySelector('[data-alert]') ? ' !' : ''}`));

describe('the counters bar', () => {
  it('counts pins, open tasks, open threads, the agenda and links, marks what needs attention and opens each', async () => {
    const chat = await newChat('Bodega');
    const [open, solved, side] = await Promise.all(['Hilo abierto', 'Hilo resuelto', 'Sidechat'].map((name) => newChat(name)));
    await overrideBootstrap({
      conversations: {
        [chat]: { linkCount: 4 },
        [open]: { parentId: chat, deriveKind: 'same', lastMessageSeq: 3, unread: 0 },
        [side]: { parentId: chat, deriveKind: 'side', lastMessageSeq: 1, unread: 0 },
        // Only a returned thread has unread messages: the mark still shows.
        [solved]: { parentId: chat, deriveKind: 'same', returnedAt: '2026-12-01T10:00:00.000Z', lastMessageSeq: 2, unread: 2 },
      },
    });
    const late = await seedTask({ conversationId: chat, title: 'Pagar aduana', dueDate: '2026-01-05' });
    await seedTask({ conversationId: chat, title: 'Cargar camión', dueDate: '2999-01-01' });
    await seedTask({ conversationId: chat, title: 'Sin fecha' });
    await seedTask({ conversationId: chat, title: 'Hecha', status: 'done', dueDate: '2026-01-02' });

    // A meeting that began an hour ago and is still on.
    const meeting = (now: number) =>
      asAna('POST', `/api/v1/conversations/${chat}/events`, {
        title: 'Revisión de inventario',
        startsAt: new Date(now - HOUR).toISOString(),
        endsAt: new Date(now + HOUR).toISOString(),
        timezone: 'America/Bogota',
      });
    const { context, page } = await headOf(chat, meeting);
    await openPopover(page);
    expect(await focused(page)).toBe('icon-btn');
    await expect.poll(() => counters(page)).toEqual(['Fijados: 2', 'Tareas: 3 !', 'Hilos: 2 !', 'Agenda: 3 !', 'Enlaces: 4']);
    expect(await page.locator('.hbar-btn.is-zero').count()).toBe(0);

    await page.locator('.hbar-pins').click();
    expect(await called(page)).toBe('pins');
    await page.locator('.hbar-links').click();
    expect(await called(page)).toBe('links');

    await page.locator('.hbar-threads').click();
    await expect.poll(() => modal(page).getAttribute('aria-label')).toBe('Hilos y sidechats');
    const rows = modal(page).locator('.hbar-thread');
    expect(await rows.evaluateAll((list) => list.map((r) => r.querySelector('.hbar-tag')?.textContent))).toEqual(['Abierto', 'Abierto', '✓ Resuelto']);
    expect(await modal(page).locator(`.hbar-thread[data-conversation-id="${open}"] .muted`).textContent()).toMatch(/^Público · 2 personas · 2 respuestas/);
    expect(await modal(page).locator(`.hbar-thread[data-conversation-id="${side}"]`).evaluate((r) => [r.firstElementChild?.textContent, r.querySelector('.muted')?.textContent])).toEqual(['🔒', 'Privado · 2 personas']);
    expect(await modal(page).locator(`.hbar-thread[data-conversation-id="${solved}"] .hbar-pill`).textContent()).toBe('2');
    await rows.last().click();
    await modal(page).waitFor({ state: 'detached' });
    expect(await called(page)).toBe(`thread:${solved}`);

    await page.locator('.hbar-agenda').click();
    await expect.poll(() => modal(page).locator('.event-row, .hbar-due').count()).toBe(3);
    expect(await modal(page).locator('.hbar-due .is-overdue').count()).toBe(1);
    await modal(page).locator(`.hbar-due[data-issue-id="${late.id}"]`).click();
    expect(await called(page)).toBe(`issue:${late.id}`);
    await page.locator('.hbar-agenda').click();
    await modal(page).locator('button', { hasText: '＋ Nueva tarea' }).click();
    expect([await called(page), await modal(page).count()]).toEqual(['new-issue', 0]);

    // An hour on, the meeting is over and leaves the agenda and its mark.
    await page.clock.runFor(HOUR);
    await expect.poll(() => counters(page)).toEqual(['Fijados: 2', 'Tareas: 3 !', 'Hilos: 2 !', 'Agenda: 2', 'Enlaces: 4']);

    await page.locator('.hbar-issues').click();
    await expect.poll(() => modal(page).getAttribute('aria-label')).toBe('Tareas del chat');
    await modal(page).locator('.issue-row', { hasText: 'Pagar aduana' }).click();
    await modal(page).waitFor({ state: 'detached' });
    expect(await called(page)).toBe(`issue:${late.id}`);
    await context.close();
  });

  it('says when there are no threads or dates, and closes its dialog with the popover', async () => {
    const chat = await newChat('Vacío');
    const { context, page } = await headOf(chat);
    await openPopover(page);
    expect(await counters(page)).toEqual(['Fijados: 2', 'Tareas: 0', 'Hilos: 0', 'Agenda: 0', 'Enlaces: 0']);
    expect(await page.locator('.hbar-btn.is-zero').count()).toBe(4);
    await page.locator('.hbar-threads').click();
    expect(await modal(page).textContent()).toContain('Aún no hay hilos. Abre uno desde un mensaje: «Responder en un hilo» o «Sidechat privado».');
    await modal(page).locator('button[aria-label="Cerrar"]').click();
    await page.locator('.hbar-agenda').click();
    expect(await modal(page).textContent()).toContain('Sin fechas todavía: reuniones, fechas límite de tareas y tus recordatorios aparecen aquí.');
    await page.evaluate(() => window.dispatchEvent(new Event('tolmur:navigate')));
    await popover(page).waitFor({ state: 'hidden' });
    await more(page).click();
    await popover(page).waitFor();
    expect(await modal(page).count()).toBe(0);
    await context.close();
  });

  it('hides for good with "⌃", and shows its labels only where there is room', async () => {
    const chat = await newChat('Patio');
    const { context, page } = await headOf(chat);
    await openPopover(page);
    expect(await page.locator('.hbar-label').first().isVisible()).toBe(true);
    await page.setViewportSize({ width: 500, height: 800 });
    await expect.poll(() => page.locator('.hbar-label').first().isVisible()).toBe(false);
    expect(await page.locator('.hbar-issues').getAttribute('aria-label')).toBe('Tareas: 0');
    // At 1000 px the labels come back, and give way again once the chat shares its row with a side panel.
    await page.setViewportSize({ width: 1000, height: 800 });
    await expect.poll(() => page.locator('.hbar-label').first().isVisible()).toBe(true);
    await page.evaluate(() => document.querySelector('#header-bar .conv')!.classList.replace('no-panel', 'has-side'));
    await page.keyboard.press('Escape');
    await openPopover(page);
    await expect.poll(() => page.locator('.hbar-label').first().isVisible()).toBe(false);

    await page.getByRole('button', { name: 'Ocultar barra de mensajes' }).click();
    await page.getByRole('button', { name: 'Mostrar barra de mensajes' }).waitFor();
    expect(await page.locator('.hbar').count()).toBe(0);
    await expect.poll(async () => (await service().requests('/api/v1/me/personal-preferences')).filter((r) => r.method !== 'GET').length).toBeGreaterThan(0);

    await gotoHarness(page, serviceUrl());
    await signInClean(page, serviceUrl());
    await mount(page, chat);
    await openPopover(page);
    await page.getByRole('button', { name: 'Mostrar barra de mensajes' }).click();
    await page.locator('.hbar').waitFor();
    await context.close();
  });
});

describe('the options popover', () => {
  it('lets Escape close a menu opened from it first, then itself, giving the focus back to "⋯"', async () => {
    const { context, page } = await headOf(ids.convOps);
    await openPopover(page);
    expect(await more(page).getAttribute('aria-expanded')).toBe('true');
    expect(await popover(page).getAttribute('aria-label')).toBe('Opciones y recursos del chat');
    await page.locator('.harness-menu').click();
    await page.locator('.ctx-menu').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.ctx-menu').waitFor({ state: 'detached' });
    expect(await popover(page).isVisible()).toBe(true);
    await page.keyboard.press('Escape');
    await popover(page).waitFor({ state: 'hidden' });
    expect([await focused(page), await more(page).getAttribute('aria-expanded')]).toEqual(['icon-btn head-more', 'false']);
    await context.close();
  });

  it('closes on a move, a press outside, its close button and a marked action, each time as its rules say', async () => {
    const { context, page } = await headOf(ids.convOps);
    await openPopover(page);
    await page.evaluate(() => window.dispatchEvent(new Event('tolmur:navigate')));
    await popover(page).waitFor({ state: 'hidden' });

    await openPopover(page);
    await page.mouse.click(5, 790);
    await popover(page).waitFor({ state: 'hidden' });

    await openPopover(page);
    await page.getByRole('button', { name: 'Cerrar opciones del chat' }).click();
    await popover(page).waitFor({ state: 'hidden' });
    expect(await focused(page)).toBe('icon-btn head-more');

    await openPopover(page);
    await page.locator('.harness-closing').click();
    await popover(page).waitFor({ state: 'hidden' });
    expect(await called(page)).toBe('closing');
    await expect.poll(() => focused(page)).toBe('icon-btn head-more');
    await context.close();
  });
});
