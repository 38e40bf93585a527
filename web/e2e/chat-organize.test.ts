// The organize page's personal sections, kept by the service for every device, and the community page's
// group, remembered per user in the browser.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { asAna, composerBrowser } from './composer-support';
import { control, pagePath } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { goTo } from './membership-support';
import { answerDialog, seedMessages } from './messages-support';

const browserOf = composerBrowser();
const PREFS = '/api/v1/me/personal-preferences';

interface Prefs {
  sections: { id: string; name: string }[];
  conversations: Record<string, { sectionId?: string | null; favorite?: boolean }>;
}

const tabs = (page: Page) => page.locator('.organize-tabs [role=tab]').allTextContents();
const rows = (page: Page) => page.locator('.organize-row').evaluateAll((els) => els.map((e) => e.getAttribute('data-conversation')));
const tab = (page: Page, name: string) => page.locator('.organize-tabs [role=tab]', { hasText: name });

async function organizePage(): Promise<Page> {
  const page = await layoutPage(browserOf());
  await goTo(page, '/organizar');
  await page.locator('.organize-tabs').waitFor();
  return page;
}

describe('the organize page', () => {
  it('adds, renames and deletes personal sections that outlive a reload, and a deleted one frees its chats', async () => {
    await asAna('PUT', PREFS, {
      sections: [{ id: 's-clientes', name: 'Clientes' }],
      conversations: { [ids.convOps]: { sectionId: 's-clientes', favorite: true }, [ids.convDirect]: { sectionId: 's-clientes' } },
    });
    const page = await organizePage();
    await expect.poll(() => tabs(page)).toEqual(['Todos', '★ Favoritos', '▤ Archivados', 'Clientes']);
    await tab(page, 'Clientes').click();
    expect((await rows(page)).sort()).toEqual([ids.convDirect, ids.convOps].sort());
    await tab(page, 'Favoritos').click();
    expect(await rows(page)).toEqual([ids.convOps]);

    const field = page.locator('.organize-new input');
    await field.fill('Proveedores');
    await field.press('Enter');
    expect(await field.inputValue()).toBe('');
    await page.getByText('No hay chats en esta sección.').waitFor();
    await expect.poll(async () => ((await asAna('GET', PREFS)) as Prefs).sections.map((s) => s.name)).toEqual(['Clientes', 'Proveedores']);

    await page.reload();
    await goTo(page, '/organizar');
    await expect.poll(() => tabs(page)).toEqual(['Todos', '★ Favoritos', '▤ Archivados', 'Clientes', 'Proveedores']);

    await tab(page, 'Proveedores').click();
    const asked = answerDialogWith(page, 'Socios');
    await page.locator('.organize-section-actions button', { hasText: 'Renombrar sección' }).click();
    expect(await asked).toBe('Nombre de la sección|Proveedores');
    await expect.poll(() => tabs(page)).toEqual(['Todos', '★ Favoritos', '▤ Archivados', 'Clientes', 'Socios']);

    await tab(page, 'Clientes').click();
    const confirmed = answerDialog(page, true);
    await page.locator('.organize-section-actions button', { hasText: 'Eliminar sección' }).click();
    expect(await confirmed).toBe('Eliminar esta sección personal? Los chats se conservan.');
    await expect.poll(async () => (await asAna('GET', PREFS)) as Prefs).toMatchObject({
      sections: [{ name: 'Socios' }],
      conversations: { [ids.convOps]: { sectionId: null, favorite: true }, [ids.convDirect]: { sectionId: null } },
    });
    expect(await page.locator('.organize-tabs [aria-selected=true]').textContent()).toBe('Todos');
    expect(await rows(page)).toContain(ids.convOps);
    await page.context().close();
  });
});

/** Answers the next prompt with a text and keeps its message and default value. */
function answerDialogWith(page: Page, text: string): Promise<string> {
  return new Promise((resolve) => {
    page.once('dialog', (dialog) => {
      const seen = `${dialog.message()}|${dialog.defaultValue()}`;
      void dialog.accept(text).then(() => resolve(seen));
    });
  });
}

describe('the community page', () => {
  const communityKey = `tolmur:community:${ids.ana}`;
  const chosen = (page: Page) => page.locator('select[aria-label="Grupo de comunidad"]').inputValue();
  const stored = (page: Page) => page.evaluate((key) => localStorage.getItem(key), communityKey);

  it('starts on a group named like news, shows its posts newest first, and remembers another choice', async () => {
    const { id: news } = (await control('/__test/conversations', { name: 'Novedades Andes', memberIds: [ids.ana, ids.bruno] })) as { id: string };
    await seedMessages([{ body: 'Primera novedad' }, { body: 'Bodega nueva\ncon dos muelles' }, { body: 'Foto del día', viewOnce: true }], news);
    const page = await layoutPage(browserOf());
    await goTo(page, '/comunidad');
    await expect.poll(() => chosen(page)).toBe(news);
    await expect.poll(() => page.locator('.community-body').allTextContents()).toEqual(['Bodega nueva\ncon dos muelles', 'Primera novedad']);
    expect(await stored(page)).toBe(news);
    expect(await page.getByText('Visible para los miembros de Novedades Andes · 2').count()).toBe(1);

    await page.locator('.community-post').first().getByText('Abrir conversación').click();
    await expect.poll(() => pagePath(page)).toBe(`/c/${news}?m=2`);

    await goTo(page, '/comunidad');
    await page.locator('select[aria-label="Grupo de comunidad"]').selectOption(ids.convOps);
    await expect.poll(() => stored(page)).toBe(ids.convOps);
    await page.reload();
    await goTo(page, '/comunidad');
    await expect.poll(() => chosen(page)).toBe(ids.convOps);
    await page.context().close();
  });
});
