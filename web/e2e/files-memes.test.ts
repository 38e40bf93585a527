// The memes tab: templates drawn on a clean canvas and sent as a JPEG named after the title, texts
// fitted down to 12 px, a template that cannot load, and the font wait that ends by itself.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { installStoppedClock } from './support/clock';
import { requestsTo } from './composer-support';
import { composerBrowser, conv, openChat, openPicker, picker, service, stored, tile } from './gifs-support';

const browserOf = composerBrowser();
const editor = (page: Page) => picker(page).locator('.meme-editor');
const field = (page: Page, name: string) => editor(page).getByLabel(name);
const sendButton = (page: Page) => editor(page).getByRole('button', { name: 'Enviar' });
const uploads = () => requestsTo('POST', `/api/v1/conversations/${conv}/attachments`);

async function openTemplate(page: Page, title: string): Promise<void> {
  await openPicker(page);
  await picker(page).getByRole('tab', { name: 'Memes' }).click();
  await tile(page, title).click();
  await editor(page).waitFor();
}

const ready = (page: Page) => editor(page).locator('canvas:not([hidden])').waitFor();

/** The sizes of the fonts the canvas drew text with, in order. */
const drawnSizes = (page: Page) => page.evaluate(() => (window as unknown as { memeFonts: string[] }).memeFonts.map((f) => Number.parseInt(f, 10)));
const recordFonts = (page: Page) =>
  page.context().addInitScript(() => {
    const fonts: string[] = [];
    (window as unknown as { memeFonts: string[] }).memeFonts = fonts;
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (this: CanvasRenderingContext2D, ...args: Parameters<typeof fill>) {
      fonts.push(this.font);
      return fill.apply(this, args);
    };
  });

describe('a meme', () => {
  it('of "¡Hola!" uploads meme-hola.jpg, a JPEG 800 px wide, and is sent with the template credits', async () => {
    const page = await openChat(browserOf(), conv);
    await openTemplate(page, '¡Hola!');
    await ready(page);
    expect(await page.evaluate(() => document.activeElement?.closest('label')?.textContent)).toContain('Texto de arriba');
    const source = editor(page).getByRole('link', { name: 'Fuente de la plantilla' });
    expect(await source.evaluate((a: HTMLAnchorElement) => [a.href, a.target, a.rel])).toEqual(['https://commons.wikimedia.org/wiki/File:Hola.png', '_blank', 'noopener noreferrer']);
    await field(page, 'Texto de arriba').fill('arriba');
    await field(page, 'Texto de abajo').fill('abajo');
    await sendButton(page).click();
    await expect.poll(() => picker(page).count()).toBe(0);

    const [upload] = await uploads();
    expect([decodeURIComponent(upload.headers['x-file-name']), upload.headers['x-file-type']]).toEqual(['meme-hola.jpg', 'image/jpeg']);
    await expect.poll(async () => (await stored(conv)).filter((m) => m.attachments?.length).length).toBe(1);
    const message = (await stored(conv)).find((m) => m.attachments?.length)!;
    expect(message.body).toBe('Plantilla «¡Hola!» por Autor Uno, CC BY 4.0');
    const { base64 } = (await control(`/__test/attachments/${message.attachments![0].id}`, undefined, 'GET')) as { base64: string };
    const decoded = await page.evaluate(async (data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
      return { start: [bytes[0], bytes[1]], width: image.width, height: image.height };
    }, base64);
    expect(decoded).toEqual({ start: [0xff, 0xd8], width: 800, height: 480 });
    await page.context().close();
  });

  it('of a title with punctuation only is meme-tolmur.jpg, and a bottom text alone sends it with Ctrl+Enter', async () => {
    const page = await openChat(browserOf(), conv);
    await openTemplate(page, '¿¡…!?');
    await ready(page);
    expect(await sendButton(page).isDisabled()).toBe(true);
    await field(page, 'Texto de arriba').fill('   ');
    expect(await sendButton(page).isDisabled()).toBe(true);
    await field(page, 'Texto de abajo').fill('solo abajo');
    expect(await sendButton(page).isEnabled()).toBe(true);
    await field(page, 'Texto de abajo').press('Control+Enter');
    await expect.poll(async () => (await uploads()).map((r) => decodeURIComponent(r.headers['x-file-name']))).toEqual(['meme-tolmur.jpg']);
    await expect.poll(async () => (await stored(conv)).filter((m) => m.attachments?.length).map((m) => m.body)).toEqual(['']);
    await page.context().close();
  });

  it('shrinks a long top text to 12 px, and leaves out a template source that is not a web address', async () => {
    const page = await openChat(browserOf(), conv);
    await recordFonts(page);
    await page.reload();
    await page.locator('.composer textarea').waitFor();
    await openTemplate(page, 'Gato serio');
    await ready(page);
    expect(await editor(page).getByRole('link').count()).toBe(0);
    await field(page, 'Texto de arriba').fill('hola');
    // 400 x 500: the start size is round(max(14, min(400 / 9, 500 / 6))) = 44.
    await expect.poll(async () => (await drawnSizes(page)).at(-1)).toBe(44);
    // Wide letters: 120 of them take four lines even at 14 px.
    const long = 'MMMMMMM '.repeat(15);
    await field(page, 'Texto de arriba').fill(long);
    await expect.poll(async () => (await drawnSizes(page)).at(-1)).toBe(12);
    // The last draw's lines, all at 12 px: more than three of them.
    const sizes = await drawnSizes(page);
    const trailing = sizes.length - 1 - sizes.findLastIndex((size) => size !== 12);
    expect(trailing).toBeGreaterThan(3);
    expect(await editor(page).locator('canvas').getAttribute('aria-label')).toBe(`Vista previa del meme: Gato serio. ${long} `);
    await page.context().close();
  });

  it('of a template whose image fails says so; Escape goes back to the templates, then closes', async () => {
    const page = await openChat(browserOf(), conv);
    await openTemplate(page, 'Plantilla rota');
    await editor(page).getByText('No se pudo cargar la plantilla.').waitFor();
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
    await expect.poll(() => editor(page).count()).toBe(0);
    await tile(page, 'Gato serio').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => picker(page).count()).toBe(0);
    await page.context().close();
  });
});

describe('the templates', () => {
  it('are filtered by title; Enter opens the first, and a failed list offers "Reintentar"', async () => {
    const page = await openChat(browserOf(), conv);
    await service().script({ method: 'GET', path: '/api/v1/memes/templates', status: 500, error: { code: 'internal', message: 'Sin plantillas' } });
    await openPicker(page);
    await picker(page).getByRole('tab', { name: 'GIFs' }).press('ArrowRight');
    expect(await picker(page).getByRole('tab', { name: 'Memes' }).getAttribute('aria-selected')).toBe('true');
    await picker(page).getByText('Sin plantillas').waitFor();
    await picker(page).getByRole('button', { name: 'Reintentar' }).click();
    await tile(page, 'Gato serio').waitFor();
    await picker(page).getByLabel('Filtrar plantillas').fill('GATO');
    await expect.poll(() => picker(page).locator('.gif-tile').count()).toBe(1);
    await picker(page).getByLabel('Filtrar plantillas').press('Enter');
    await editor(page).getByText('Gato serio').waitFor();
    await page.context().close();
  });

  it('wait for the meme font at most 3 s when the font service never answers', async () => {
    const page = await openChat(browserOf(), conv);
    await page.context().route(/\/css2\?family=Anton/, () => undefined);
    const imageAsked = async () => (await service().requests('/api/v1/memes/images/t-hola.png')).some((r) => !r.url.includes('preview'));
    await openPicker(page);
    await picker(page).getByRole('tab', { name: 'Memes' }).click();
    await tile(page, '¡Hola!').waitFor();
    await installStoppedClock(page);
    await tile(page, '¡Hola!').click();
    await page.waitForFunction(() => [...document.querySelectorAll('link[rel="stylesheet"]')].some((l) => l.getAttribute('href')?.includes('family=Anton')));
    await page.clock.runFor(2990);
    expect(await imageAsked()).toBe(false);
    await page.clock.runFor(10);
    await ready(page);
    expect(await imageAsked()).toBe(true);
    await page.context().close();
  });
});
