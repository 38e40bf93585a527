import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { ids, layoutPage, overrideBootstrap } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const dialog = (page: Page) => page.locator('.modal[role="dialog"]');

async function openCompose(page: Page) {
  await page.keyboard.press('Control+k');
  await dialog(page).waitFor();
  expect(await dialog(page).getAttribute('aria-label')).toBe('Mensaje nuevo');
}

describe('the new-chat shortcut', () => {
  it('opens once with Ctrl+K and closes on Escape, on "×" and on a press on the backdrop', async () => {
    const page = await layoutPage(browser);
    await openCompose(page);
    await dialog(page).locator('input').fill('bru');
    await page.keyboard.press('Control+k');
    expect(await dialog(page).count()).toBe(1);
    expect(await dialog(page).locator('input').inputValue()).toBe('bru');

    await page.keyboard.press('Escape');
    await dialog(page).waitFor({ state: 'detached' });

    await openCompose(page);
    await dialog(page).locator('.row .icon-btn[aria-label="Cerrar"]').click();
    await dialog(page).waitFor({ state: 'detached' });

    await openCompose(page);
    await page.mouse.click(8, 8);
    await dialog(page).waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('stays open after a press that starts in the panel and ends on the backdrop', async () => {
    const page = await layoutPage(browser);
    await openCompose(page);
    const panel = await dialog(page).boundingBox();
    await page.mouse.move(panel!.x + 40, panel!.y + 20);
    await page.mouse.down();
    await page.mouse.move(8, 8, { steps: 4 });
    await page.mouse.up();
    expect(await dialog(page).count()).toBe(1);
    await page.context().close();
  });
});

async function createMenu(page: Page): Promise<string[]> {
  await page.locator('.quick-create-side').click();
  await page.locator('.ctx-menu').waitFor();
  return page.locator('.ctx-menu > *').evaluateAll((els) =>
    els.map((e) => (e.classList.contains('ctx-sep') ? '—' : `${e.querySelector('.grow')?.textContent}${(e as HTMLButtonElement).disabled ? ' (off)' : ''}`)),
  );
}

describe('the create menu', () => {
  it('offers meeting links and mail with both features on, and opens "Unirme con código"', async () => {
    const page = await layoutPage(browser);
    expect(await createMenu(page)).toEqual([
      'Nuevo grupo',
      'Nueva tarea',
      'Crear enlace de reunión',
      'Iniciar una reunión ahora',
      'Programar reunión',
      'Traer un correo',
      '—',
      'Unirme con código',
    ]);
    await page.locator('.ctx-item', { hasText: 'Unirme con código' }).click();
    await dialog(page).waitFor();
    expect(await dialog(page).getAttribute('aria-label')).toBe('Unirme con código');
    const look = dialog(page).locator('button', { hasText: 'Buscar invitación' });
    expect(await look.isDisabled()).toBe(true);
    await dialog(page).locator('input').fill('ABCD-1234');
    expect(await look.isDisabled()).toBe(false);
    await page.context().close();
  });

  it('follows the flags and disables "Nueva tarea" with nothing postable', async () => {
    const closed = Object.fromEntries([ids.convDirect, ids.convOps, ids.convPuerto, ids.convOpsThread].map((id) => [id, { canPost: false }]));
    await overrideBootstrap({ features: { calls: false, mail: false }, conversations: closed });
    const page = await layoutPage(browser);
    expect(await createMenu(page)).toEqual(['Nuevo grupo', 'Nueva tarea (off)', 'Nueva reunión', '—', 'Unirme con código']);
    await page.context().close();
  });
});
