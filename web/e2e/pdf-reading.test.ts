// The PDF screen in reading mode, under the desktop shell's content security policy: pages drawn near
// the view only, the page line, zoom, password-protected and broken files, and leaving with marks.
import { describe, expect, it } from 'vitest';
import { conversationBrowser } from './conversation-support';
import { canvasInked, chatUnderPolicy, firstPageDrawn, openPdf, pdfMessage, placeSaved, savedSignatures, violations } from './signing-support';

const browserOf = conversationBrowser();

describe('PDF screen', () => {
  it('draws the first pages with pdf.js under the shell policy, and a far page only once scrolled near', async () => {
    await pdfMessage('hundred');
    const page = await chatUnderPolicy(browserOf());
    await openPdf(page);
    await firstPageDrawn(page);
    expect(await canvasInked(page, 1)).toBe(true);
    expect(await page.locator('.sign-page-line').textContent()).toBe('Página 1 de 100');
    expect(await page.locator('.sign-page[data-page="50"] canvas').count()).toBe(0);
    await page.locator('.sign-page[data-page="50"]').evaluate((box) => box.scrollIntoView({ block: 'center' }));
    await page.locator('.sign-page[data-page="50"] canvas[data-rendered]').waitFor();
    await expect.poll(() => page.locator('.sign-page-line').textContent()).toBe('Página 50 de 100');
    expect(await page.locator('.sign-page[data-page="20"] canvas').count()).toBe(0);
    expect(await violations(page)).toEqual([]);
    await page.context().close();
  });

  it.each([
    ['encrypted', 'Este PDF tiene contraseña: no se puede ver ni firmar aquí'],
    ['corrupt', 'No pude abrir este PDF'],
  ] as const)('tells a %s file apart and offers no signing', async (kind, text) => {
    await pdfMessage(kind);
    const page = await chatUnderPolicy(browserOf());
    await openPdf(page);
    await expect.poll(() => page.locator('.sign-failure').textContent()).toBe(text);
    expect(await page.locator('.sign-start').isDisabled()).toBe(true);
    expect(await page.locator('.sign-start').textContent()).toBe('✍️ Firmar');
    await page.context().close();
  });

  it('hides the zoom buttons below 520 px of window', async () => {
    await pdfMessage('two-pages');
    const page = await chatUnderPolicy(browserOf(), { width: 500, height: 800 });
    await openPdf(page);
    await page.locator('.sign-page[data-page="1"]').waitFor();
    expect(await page.locator('.sign-zoom').count()).toBe(0);
    await page.setViewportSize({ width: 800, height: 800 });
    await page.locator('.sign-zoom').waitFor();
    const before = await page.locator('.sign-page[data-page="1"]').evaluate((box) => box.getBoundingClientRect().width);
    await page.getByRole('button', { name: 'Acercar' }).click();
    await expect.poll(() => page.locator('.sign-page[data-page="1"]').evaluate((box) => box.getBoundingClientRect().width)).toBeCloseTo(before * 1.5, 0);
    await page.context().close();
  });

  it('asks before leaving with marks, and stays when told no', async () => {
    await pdfMessage('two-pages');
    await savedSignatures([{ width: 1200, height: 400 }]);
    const page = await chatUnderPolicy(browserOf());
    await openPdf(page, true);
    await firstPageDrawn(page);
    await placeSaved(page, 0, false);
    const asked: string[] = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.dismiss();
    });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await expect.poll(() => asked).toEqual(['¿Salir sin firmar? Se pierden las marcas que pusiste.']);
    expect(await page.locator('.sign-screen').count()).toBe(1);
    await page.context().close();
  });
});
