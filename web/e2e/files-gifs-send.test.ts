// Sending from the GIF tab: credits that travel with the attachment or as the text, a failed send,
// one send at a time, and a sign-out during a send.
import { describe, expect, it } from 'vitest';
import { control, script, signInHere, waitForPath } from './frame-support';
import { toast } from './composer-support';
import { area, chooseProvider, composerBrowser, conv, gifPosts, ids, openChat, openPicker, picker, searchField, service, stored, tile } from './gifs-support';

const browserOf = composerBrowser();
const postPath = `/api/v1/conversations/${conv}/gifs`;
const withFiles = async () => (await stored(conv)).filter((m) => (m.attachments ?? []).length > 0);

describe('a picked GIF', () => {
  it('from the free catalogue posts its url, then a message with an empty text whose grid shows the credits', async () => {
    await chooseProvider('openverse');
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    await tile(page, 'Destacado 1').click();
    await expect.poll(() => picker(page).count()).toBe(0);
    expect((await gifPosts()).map((r) => r.body)).toEqual([{ url: 'https://media.gifs.test/openverse-trending-0.gif' }]);
    await expect.poll(async () => (await withFiles()).length).toBe(1);
    const [message] = await withFiles();
    expect(message.body).toBe('');
    expect(message.attachments?.[0].provenance?.license).toBe('CC BY-SA 4.0');
    const credits = page.locator(`#msg-${conv}-${message.seq} .att-credits`);
    await credits.waitFor();
    expect(await credits.textContent()).toContain('Autora 1 · CC BY-SA 4.0');
    await page.context().close();
  });

  it('without provenance is sent with its attribution as the text', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    await tile(page, 'Destacado 2').click();
    await expect.poll(async () => (await withFiles()).map((m) => m.body)).toEqual(['GIF vía KLIPY']);
    await page.context().close();
  });
});

describe('a send', () => {
  it('that fails shows its error as a toast and leaves the picker ready for another try', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    await script({ method: 'POST', path: postPath, status: 500, error: { code: 'internal', message: 'El servicio de GIFs falló' } });
    await tile(page, 'Destacado 1').click();
    await toast(page, 'El servicio de GIFs falló').waitFor();
    expect(await picker(page).getAttribute('aria-busy')).toBe('false');
    await tile(page, 'Destacado 1').click();
    await expect.poll(() => picker(page).count()).toBe(0);
    await expect.poll(async () => (await withFiles()).length).toBe(1);
    await page.context().close();
  });

  it('runs one at a time: while it runs the picker is busy and neither tiles, Escape nor the close button act', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    const held = await service().script({ method: 'POST', path: postPath, hold: true });
    await tile(page, 'Destacado 1').click();
    await service().held(held.id);
    await picker(page).getByText('Enviando…').waitFor();
    expect(await picker(page).getAttribute('aria-busy')).toBe('true');
    expect(await searchField(page).isDisabled()).toBe(true);
    expect(await picker(page).getByRole('button', { name: 'Cerrar' }).isDisabled()).toBe(true);
    await tile(page, 'Destacado 2').click({ force: true });
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    expect(await picker(page).count()).toBe(1);
    await service().release(held.id);
    await expect.poll(() => picker(page).count()).toBe(0);
    await expect.poll(async () => (await withFiles()).length).toBe(1);
    expect(await gifPosts()).toHaveLength(1);
    await page.context().close();
  });

  it('cut by a sign-out closes the picker and posts nothing in the next session', async () => {
    const page = await openChat(browserOf(), conv);
    await openPicker(page);
    // The post reaches the service at once; its answer is handed to the page only when the test says.
    let handOver!: () => void;
    const gate = new Promise<void>((done) => (handOver = done));
    let delivered!: () => void;
    const answered = new Promise<void>((done) => (delivered = done));
    await page.route(`**${postPath}`, async (route) => {
      const response = await route.fetch();
      await gate;
      await route.fulfill({ response });
      delivered();
    });
    await tile(page, 'Destacado 1').click();
    await expect.poll(async () => (await gifPosts()).map((r) => r.status)).toEqual([200]);
    // The service ends the session: the channel is closed and no refresh is granted.
    await script({ method: 'POST', path: '/api/v1/auth/refresh', times: 50, status: 401, error: { code: 'unauthorized', message: 'Sesión no válida o vencida' } });
    await control('/__test/socket/close', { userId: ids.ana });
    await page.locator('form input[type="email"]').waitFor();
    expect(await picker(page).count()).toBe(0);

    await service().clearScripts();
    await signInHere(page, { email: 'bruno@andes.test', password: 'clave-segura-2026' });
    await waitForPath(page, `/c/${conv}`);
    await page.locator('.composer textarea').waitFor();
    handOver();
    await answered;
    // A message queued from the answer would go out before this one, which the outbox sends in order.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await area(page).fill('después');
    await area(page).press('Enter');
    await expect.poll(async () => (await stored(conv)).some((m) => m.body === 'después' && m.authorId === ids.bruno)).toBe(true);
    expect(await withFiles()).toEqual([]);
    expect(await picker(page).count()).toBe(0);
    await page.context().close();
  });
});
