// The GIF tab: the /gif command, the debounced search, stale answers, Enter for current results only,
// the masonry grid with its keys and paging, providers and their links, failures.
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { script } from './frame-support';
import {
  area, composerBrowser, conv, firstSearches, gifButton, gifPageRequests, gifPosts, openChat, openPicker, picker, searchField, service,
  stored, tile, tiles, chooseProvider,
} from './gifs-support';

const browserOf = composerBrowser();

describe('the /gif command', () => {
  it('opens the picker searching the words in one run, in the page language; "/gifx" goes out as text', async () => {
    const page = await openChat(browserOf(), conv);
    const pickerLoaded = () => page.evaluate(() => performance.getEntriesByType('resource').some((e) => /\/assets\/GifPicker-/.test(e.name)));
    expect(await pickerLoaded()).toBe(false);

    await area(page).fill('/GIFS   hola    mundo ');
    await area(page).press('Enter');
    await tile(page, 'hola mundo 1').waitFor();
    expect(await pickerLoaded()).toBe(true);
    expect(await area(page).inputValue()).toBe('');
    expect(await searchField(page).inputValue()).toBe('hola mundo');
    await picker(page).getByText('Resultados para «hola mundo»').waitFor();
    const [first] = await gifPageRequests();
    expect([first.kind, first.params.get('lang'), first.params.get('q')]).toEqual(['search', 'es', 'hola mundo']);

    await page.keyboard.press('Escape');
    await expect.poll(() => picker(page).count()).toBe(0);
    await area(page).fill('/gifx');
    await area(page).press('Enter');
    await expect.poll(async () => (await stored(conv)).some((m) => m.body === '/gifx')).toBe(true);
    expect(await picker(page).count()).toBe(0);
    await page.context().close();
  });

  it('alone opens the featured list', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).fill('/gif');
    await area(page).press('Enter');
    await tile(page, 'Destacado 1').waitFor();
    await picker(page).getByText('Destacados', { exact: true }).waitFor();
    expect((await gifPageRequests())[0].kind).toBe('trending');
    await page.context().close();
  });
});

describe('typing', () => {
  it('asks once, 350 ms after the last key', async () => {
    const page = await openChat(browserOf(), conv);
    await installStoppedClock(page);
    await openPicker(page);
    await searchField(page).pressSequentially('ga');
    await page.clock.runFor(300);
    await searchField(page).pressSequentially('to');
    await page.clock.runFor(349);
    expect(await firstSearches()).toEqual([]);
    await page.clock.runFor(1);
    await tile(page, 'gato 1').waitFor();
    expect(await firstSearches()).toEqual(['gato']);
    await page.context().close();
  });

  it('never lets an older answer replace the newer list', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    await page.evaluate(() => performance.setResourceTimingBufferSize(5000));
    const held = await service().script({ method: 'GET', path: '/api/v1/gifs/search?lang=es&q=perro', hold: true });
    await searchField(page).fill('perro');
    await service().held(held.id);
    await searchField(page).fill('gato');
    await tile(page, 'gato 1').waitFor();
    await service().release(held.id);
    // The older answer has come in whole once the page's resource timing lists it; two frames later a
    // list built from it would show.
    await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => e.name.includes('q=perro')), undefined, { timeout: 20_000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    expect(await tile(page, 'perro 1').count()).toBe(0);
    await picker(page).getByText('Resultados para «gato»').waitFor();
    await page.context().close();
  });

  it('sends nothing on Enter before the pause, and the first current result after it', async () => {
    const page = await openChat(browserOf(), conv);
    await installStoppedClock(page);
    await openPicker(page);
    await searchField(page).fill('hola');
    await page.clock.runFor(350);
    await tile(page, 'hola 1').waitFor();
    await searchField(page).pressSequentially(' mundo');
    await searchField(page).press('Enter');
    // A send would have marked the picker busy within the key's own event.
    expect(await picker(page).getAttribute('aria-busy')).toBe('false');
    expect(await gifPosts()).toEqual([]);

    await page.clock.runFor(350);
    await tile(page, 'hola mundo 1').waitFor();
    await searchField(page).press('Enter');
    await expect.poll(async () => (await gifPosts()).map((r) => (r.body as { url: string }).url)).toEqual(['https://media.gifs.test/klipy-hola-mundo-0.gif']);
    await page.context().close();
  });
});

describe('the grid', () => {
  it('has two columns in a 340 px picker, a 40 px tile for a 10:1 GIF and at most 2.2 column widths for a tall one', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    await picker(page).evaluate((el) => (el.style.width = '340px'));
    await searchField(page).fill('ancho');
    await tile(page, 'ancho 1').waitFor();
    const shape = () =>
      tiles(page).evaluateAll((els) => ({
        lefts: [...new Set(els.map((el) => (el as HTMLElement).style.left))].length,
        heights: els.map((el) => el.getBoundingClientRect().height),
        width: els[0].getBoundingClientRect().width,
      }));
    const wide = await shape();
    expect(wide.lefts).toBe(2);
    expect(wide.heights.every((h) => h === 40)).toBe(true);

    await searchField(page).fill('alto');
    await tile(page, 'alto 1').waitFor();
    const tall = await shape();
    expect(tall.heights[0]).toBeCloseTo(2.2 * tall.width, 0);
    await page.context().close();
  });

  it('moves with the keys under roving focus, returns to the field, and asks for the next page at the last four tiles', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.className);
    expect(await tiles(page).evaluateAll((els) => els.filter((el) => el.getAttribute('tabindex') === '0').length)).toBe(1);
    await searchField(page).press('ArrowDown');
    expect(await focused()).toBe('Destacado 1');
    await page.keyboard.press('ArrowRight');
    expect(await focused()).toBe('Destacado 2');
    await page.keyboard.press('ArrowUp');
    expect(await focused()).toBe('Buscar en KLIPY');
    const before = (await gifPageRequests()).length;
    await searchField(page).press('ArrowDown');
    await page.keyboard.press('End');
    expect(await focused()).toBe('Destacado 12');
    await tile(page, 'Destacado 13').waitFor();
    const further = (await gifPageRequests()).slice(before);
    expect(further.map((r) => r.params.get('cursor'))).toContain('12');
    // The item repeated across the two pages shows once.
    expect(await tile(page, 'Destacado 12').count()).toBe(1);
    await page.context().close();
  });

  it('loads the next page as the end scrolls within 200 px, and hides a GIF whose preview fails', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    expect(await tile(page, 'Destacado 13').count()).toBe(0);
    await picker(page).locator('.gif-scroll').evaluate((el) => el.scrollTo(0, el.scrollHeight - el.clientHeight - 190));
    await tile(page, 'Destacado 13').waitFor();
    expect(await tiles(page).count()).toBe(24);

    await searchField(page).fill('roto');
    await tile(page, 'roto 2').waitFor();
    await expect.poll(() => tile(page, 'roto 1').count()).toBe(0);
    await page.context().close();
  });
});

describe('providers', () => {
  it('name the catalogue in the field and link their attribution only when it is http or https', async () => {
    const cases = [
      { provider: 'klipy', poweredBy: undefined, placeholder: 'Buscar en KLIPY', link: 'https://klipy.com/', note: false },
      { provider: 'openverse', poweredBy: undefined, placeholder: 'Buscar GIFs libres (Wikimedia Commons)', link: 'https://openverse.org/', note: true },
      { provider: 'tenor', poweredBy: undefined, placeholder: 'Buscar GIFs', link: null, note: false },
      { provider: 'klipy', poweredBy: { url: 'javascript:alert(1)', label: 'Powered by KLIPY' }, placeholder: 'Buscar en KLIPY', link: null, note: false },
    ] as const;
    const page = await openChat(browserOf(), conv);
    for (const c of cases) {
      await chooseProvider(c.provider, c.poweredBy);
      await gifButton(page).click();
      await tile(page, 'Destacado 1').waitFor();
      await expect.poll(() => searchField(page).getAttribute('placeholder')).toBe(c.placeholder);
      const link = picker(page).locator('a.gif-powered');
      if (c.link) {
        expect(await link.evaluate((a: HTMLAnchorElement) => [a.href, a.target, a.rel])).toEqual([c.link, '_blank', 'noopener noreferrer']);
      } else {
        expect(await link.count()).toBe(0);
      }
      expect(await picker(page).locator('.gif-free-note').count()).toBe(c.note ? 1 : 0);
      await page.keyboard.press('Escape');
      await expect.poll(() => picker(page).count()).toBe(0);
    }
    await page.context().close();
  });
});

describe('a failed load', () => {
  it('shows the error with "Reintentar", which loads the list again', async () => {
    const page = await openChat(browserOf(), conv);
    await script({ method: 'GET', path: '/api/v1/gifs/trending*', status: 500, error: { code: 'internal', message: 'Falla del catálogo' } });
    await gifButton(page).click();
    await picker(page).locator('.gif-failure').waitFor();
    await picker(page).getByRole('button', { name: 'Reintentar' }).click();
    await tile(page, 'Destacado 1').waitFor();
    expect(await picker(page).locator('.gif-failure').count()).toBe(0);
    await page.context().close();
  });
});
