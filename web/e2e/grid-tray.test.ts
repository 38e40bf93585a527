import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { waitForPath } from './frame-support';
import { gridBrowser, gridPage, shownPanes, stored } from './grid-support';
import { ids } from './layout-support';

const browserOf = gridBrowser();

const agendaItem = (page: Page) => page.locator('.rail .rail-item', { has: page.locator('.rail-label', { hasText: /^Agenda$/ }) });

/** Presses on the rail's Agenda item and moves away, so the browser starts its drag; the button stays down. */
async function startAgendaDrag(page: Page): Promise<void> {
  const box = (await agendaItem(page).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2, { steps: 4 });
  await page.mouse.move(640, 500, { steps: 6 });
  await page.waitForSelector('.tray');
}

/** Moves the drag onto a slot of the tray; the browser reports the drag over it at the moves that follow. */
async function hoverSlot(page: Page, slot: number): Promise<void> {
  const box = (await page.locator(`.tray [data-slot="${slot}"]`).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 6 });
  for (let i = 1; i <= 3; i++) await page.mouse.move(box.x + box.width / 2 + i * 3, box.y + box.height / 2);
}

describe('the grid tray', () => {
  it('raises the tray for a rail section dragged on /agenda; slot 3 pins it there and opens the grid with the way back', async () => {
    const page = await gridPage(browserOf(), '/agenda', { 'tolmur:split': [ids.convOps, ids.convPuerto] });
    await page.waitForSelector('.main h1');
    expect(await page.locator('.tray').count()).toBe(0);
    await startAgendaDrag(page);
    expect(await page.locator('.tray').getAttribute('aria-label')).toBe('Cuadrícula');
    const [chats, slots] = await page.locator('.tray-zone').all();
    expect(await chats!.getAttribute('class')).toBe('tray-zone is-dim');
    expect(await chats!.textContent()).toContain('Esto va a un cuadrito, no a un chat');
    expect(await slots!.locator('.slot-num').allTextContents()).toEqual(['1', '2', '3', '4']);
    await hoverSlot(page, 2);
    await page.waitForSelector('.tray [data-slot="2"].is-over');
    await page.mouse.up();
    // The toast goes after 3.2 s: looked for at once, before the pane's screen has loaded.
    await page.locator('.toast', { hasText: '«Agenda» fijado en el cuadrito 3' }).waitFor();
    await waitForPath(page, '/cuadricula');
    expect(await page.locator('.tray').count()).toBe(0);
    expect(await stored(page, 'tolmur:split')).toEqual([ids.convOps, ids.convPuerto, 'agenda:']);
    expect(await stored(page, 'tolmur:split-pinned')).toEqual(['agenda:']);
    await page.waitForSelector('.split-cell[data-pane="agenda:"] .section-pane');
    expect(await shownPanes(page)).toEqual([ids.convOps, ids.convPuerto, 'agenda:']);
    await page.locator('.grid-back').click();
    await waitForPath(page, '/agenda');
    await page.context().close();
  });

  it('drops the tray on Escape and when the window loses focus', async () => {
    const page = await gridPage(browserOf(), '/agenda');
    await page.waitForSelector('.main h1');
    await startAgendaDrag(page);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.tray', { state: 'detached' });
    await page.mouse.up();
    await startAgendaDrag(page);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForSelector('.tray', { state: 'detached' });
    await page.mouse.up();
    expect(await stored(page, 'tolmur:split')).toBeNull();
    await page.context().close();
  });

  it('brings a task dropped on a chat of the tray into that chat', async () => {
    const page = await gridPage(browserOf(), '/agenda');
    await page.waitForSelector('.main h1');
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.setData('application/x-tolmur-task', JSON.stringify({ id: 't-42', title: 'Revisar contrato' }));
      transfer.setData('application/x-tolmur-issue-id', 't-42');
      (window as unknown as { transfer: DataTransfer }).transfer = transfer;
      document.body.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await page.waitForSelector('.tray .tray-chat');
    expect(await page.locator('.tray-zone').nth(1).textContent()).toContain('Un mensaje o una tarea suelta solo viaja a un chat');
    const chat = page.locator('.tray .tray-chat').first();
    const id = (await chat.getAttribute('data-conversation'))!;
    const title = (await chat.locator('.ellipsis').textContent())!;
    await chat.evaluate((target) => {
      const transfer = (window as unknown as { transfer: DataTransfer }).transfer;
      for (const type of ['dragover', 'drop']) target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await page.locator('.toast', { hasText: `Llevado a «${title}»` }).waitFor();
    await page.waitForSelector('.tray', { state: 'detached' });
    await page.locator('.toast button', { hasText: 'Abrir' }).first().click();
    await waitForPath(page, `/c/${id}`);
    await page.locator('.conv-message', { hasText: '☑ Revisar contrato' }).first().waitFor();
    await page.context().close();
  });

  it('shows no tray while the grid is in view', async () => {
    const page = await gridPage(browserOf(), `/c/${ids.convOps}`);
    await page.waitForSelector('.conv-head h1');
    const box = (await agendaItem(page).boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(640, 500, { steps: 8 });
    await page.waitForTimeout(200);
    expect(await page.locator('.tray').count()).toBe(0);
    await page.mouse.up();
    await page.context().close();
  });
});
