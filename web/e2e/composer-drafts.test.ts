// The composer's draft across reloads, moves and sign-out; Enter on touch screens and during an input
// method's composition; long texts that go as a file.
import { describe, expect, it } from 'vitest';
import { area, composerBrowser, ids, mine, openChat, requestsTo, service, toast, waitForMine } from './composer-support';

const browserOf = composerBrowser();
const conv = ids.convOps;
const draftOf = (id: string) => `brondix:draft:${id}`;

describe('drafts', () => {
  it('come back after a reload and a move away, leave with the send, and none outlives the sign-out', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).fill('borrador a medias');
    await expect.poll(() => page.evaluate((k) => localStorage.getItem(k), draftOf(conv))).toBe('borrador a medias');
    await page.reload();
    await expect.poll(() => area(page).inputValue()).toBe('borrador a medias');

    await page.goto(new URL(`/c/${ids.convPuerto}`, page.url()).toString());
    await area(page).fill('otro borrador');
    await page.goBack();
    await expect.poll(() => area(page).inputValue()).toBe('borrador a medias');

    await area(page).press('Enter');
    await waitForMine(conv);
    await expect.poll(() => page.evaluate((k) => localStorage.getItem(k), draftOf(conv))).toBeNull();

    await area(page).fill('sin enviar');
    await page.evaluate(() => localStorage.setItem('brondix:draft:otra', 'de otra conversación'));
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Cerrar sesión' }).click();
    await page.waitForFunction(() => location.pathname === '/login');
    const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('brondix:draft:')));
    expect(left).toEqual([]);
    await page.context().close();
  });
});

describe('Enter', () => {
  it('breaks the line on a touch screen', async () => {
    const page = await openChat(browserOf(), conv);
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await session.send('Emulation.setEmitTouchEventsForMouse', { enabled: true, configuration: 'mobile' });
    await expect.poll(() => page.evaluate(() => matchMedia('(pointer: fine)').matches)).toBe(false);
    await area(page).fill('uno');
    await area(page).press('Enter');
    await area(page).type('dos');
    expect(await area(page).inputValue()).toBe('uno\ndos');
    expect(await mine(conv)).toEqual([]);
    await page.context().close();
  });

  it('sends nothing while an input method composes', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).fill('にほん');
    await area(page).evaluate((el) => el.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', isComposing: true, bubbles: true, cancelable: true })));
    expect(await area(page).inputValue()).toBe('にほん');
    expect(await mine(conv)).toEqual([]);
    await page.context().close();
  });
});

describe('long text', () => {
  it.each([
    ['8000 characters go as text', 'a'.repeat(8000), 'a'.repeat(8000), null],
    ['8001 go as mensaje.txt', 'b'.repeat(8001), 'Mensaje completo adjunto', 'mensaje.txt'],
    ['8001 opening a python fence go as codigo-py.md', '```python\n' + 'c'.repeat(8000), 'Mensaje completo adjunto', 'codigo-py.md'],
  ])('%s', async (_name, text, body, file) => {
    const page = await openChat(browserOf(), conv);
    await area(page).fill(text);
    await area(page).press('Enter');
    const [sent] = await waitForMine(conv);
    expect(sent.body).toBe(body);
    expect(sent.refs ?? []).toEqual([]);
    expect(sent.mentions ?? []).toEqual([]);
    expect((sent.attachments ?? []).map((a) => a.name)).toEqual(file ? [file] : []);
    await page.context().close();
  });

  it('over 1 MiB of UTF-8 says so and asks nothing; with view once it asks to turn it off', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).fill('ñ'.repeat(524_289));
    await area(page).press('Enter');
    await toast(page, 'El texto supera 1 MiB. Adjunta el archivo original.').waitFor();
    expect(await area(page).inputValue()).toHaveLength(524_289);

    await area(page).fill('d'.repeat(8001));
    await page.locator('.composer-once').click();
    await area(page).press('Enter');
    await toast(page, 'Quita un adjunto o desactiva una sola vista para enviar texto largo.').waitFor();
    expect(await requestsTo('POST', `/api/v1/conversations/${conv}/attachments`)).toEqual([]);
    expect(await mine(conv)).toEqual([]);
    await page.context().close();
  });

  it('a refused upload of the long text says why and keeps the text', async () => {
    await service().script({ method: 'POST', path: `/api/v1/conversations/${conv}/attachments`, status: 500, error: { code: 'internal', message: 'El almacén no responde' } });
    const page = await openChat(browserOf(), conv);
    await area(page).fill('e'.repeat(8001));
    await area(page).press('Enter');
    await toast(page, 'El almacén no responde').waitFor();
    await expect.poll(() => area(page).isEnabled()).toBe(true);
    expect(await area(page).inputValue()).toHaveLength(8001);
    expect(await mine(conv)).toEqual([]);
    await page.context().close();
  });
});
