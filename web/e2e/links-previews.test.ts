// Shared links in the browser against the double: previews under messages by the conversation's mode,
// runs of link-only messages folded into one row, saving links to watch later with the pending count,
// the saved-links screen, and the links dialog that can send an address nobody shared yet.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { api, go } from './calendar-support';
import { conversationBrowser, ids, openAt, seed, service } from './conversation-support';
import { control, newContext, serviceUrl, signInHere, waitForPath } from './frame-support';
import { railBadge } from './layout-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const row = (seq: number) => `#msg-${conv}-${seq}`;
const MIN = 60_000;
const BRUNO = { email: 'bruno@andes.test', password: 'clave-segura-2026' };
/** Tall enough for the rail to show every item, the saved links' one with its count. */
const TALL = { height: 1500 };

const preview = (url: string, fields: Record<string, unknown>) => control('/__test/link-previews', { url, preview: fields });

/** Messages of Bruno at minutes from noon today, all read by Ana unless `read` says otherwise. */
function seedAt(messages: [number, string][], read = messages.length) {
  const noon = new Date();
  noon.setHours(12, 0, 0, 0);
  return seed(conv, {
    messages: messages.map(([minute, body]) => ({ authorId: ids.bruno, body, createdAt: new Date(noon.getTime() + minute * MIN).toISOString() })),
    reads: { [ids.ana]: read },
  });
}

async function storedMessages() {
  return ((await (await fetch(`${serviceUrl()}/__test/conversations/${conv}/messages`)).json()) as { messages: { seq: number; body: string; linkPreview?: { linkId: string } }[] }).messages;
}

const linkIdOf = async (seq: number) => (await storedMessages()).find((m) => m.seq === seq)!.linkPreview!.linkId;

const stateChanges = async () => (await service().requests('/api/v1/links/')).filter((r) => r.method === 'PUT').map((r) => r.body);

async function openMenuEntry(page: Page, label: string, sub?: string) {
  await page.locator('.head-more').first().click();
  await page.locator('.head-options .conv-menu').first().click();
  await page.locator('.ctx-item', { hasText: label }).first().click();
  if (sub) await page.locator('.ctx-menu').last().locator('.ctx-item', { hasText: sub }).click();
}

describe('previews under messages', () => {
  it('draws large and compact cards, keeps outside pictures and javascript addresses out, and shows none in mode "none"', async () => {
    await preview('https://video.test/charla', { title: 'La charla', kind: 'video', provider: 'youtube', durationSec: 125, imageUrl: '/api/v1/link-images/charla' });
    await preview('https://fuera.test/nota', { title: 'Con foto de fuera', kind: 'article', imageUrl: 'https://cdn.fuera.test/foto.png' });
    await preview('https://truco.test/x', { title: 'Truco', url: 'javascript:alert(1)' });
    await seedAt([
      [0, 'https://video.test/charla'],
      [1, 'dos enlaces que vale la pena revisar hoy: https://uno.test/a y https://dos.test/b'],
      [2, 'hola'],
      [3, 'lee esto con calma cuando tengas un rato: https://fuera.test/nota'],
      [4, 'y este otro que me pasaron ayer por la tarde https://truco.test/x'],
    ]);
    const outside: string[] = [];
    const page = await openAt(browserOf(), `/c/${conv}`);
    page.on('request', (request) => {
      if (!request.url().startsWith(serviceUrl())) outside.push(request.url());
    });
    await page.waitForSelector(row(5));

    const large = page.locator(`${row(1)} .link-card.is-large`);
    await expect.poll(() => large.locator('img.link-img').getAttribute('src')).toMatch(/^blob:/);
    expect(await large.locator('.link-play').textContent()).toBe('▶');
    expect(await large.locator('.link-duration').textContent()).toBe('2:05');
    expect(await large.locator('.link-meta').textContent()).toContain('YouTube · Video · 2:05');
    expect(await large.locator('a.link-body').getAttribute('rel')).toBe('noopener noreferrer nofollow');
    expect(await large.locator('a.link-body').getAttribute('target')).toBe('_blank');

    expect(await page.locator(`${row(2)} .link-card`).evaluateAll((cards) => cards.map((c) => c.className.includes('is-compact')))).toEqual([true, true]);
    const noPicture = page.locator(`${row(4)} .link-card`);
    expect(await noPicture.getAttribute('class')).toContain('no-img');
    expect(await noPicture.locator('img').count()).toBe(0);
    const trick = page.locator(`${row(5)} .link-card`);
    expect(await trick.locator('.link-title').textContent()).toBe('Truco');
    expect(await trick.locator('a').count()).toBe(0);
    expect(outside).toEqual([]);

    await service().clearRequests();
    await openMenuEntry(page, 'Vista previa de enlaces', 'Sin vista previa');
    await expect.poll(() => page.locator('.conv-list .link-card').count()).toBe(0);
    const prefs = await service().requests(`/api/v1/conversations/${conv}/prefs`);
    expect(prefs.map((r) => [r.method, r.body])).toEqual([['PUT', { linkPreviews: 'none' }]]);
    await page.reload();
    await page.waitForSelector(row(5));
    expect(await page.locator('.conv-list .link-card').count()).toBe(0);
    await page.context().close();
  });
});

describe('preview pictures', () => {
  it('fetches only the service\'s preview pictures, never a path that climbs out of them', async () => {
    await preview('https://sube.test/a', { title: 'Sube', kind: 'article', imageUrl: '/api/v1/link-images/../climbed-out' });
    await preview('https://baja.test/b', { title: 'Baja', kind: 'article', imageUrl: '/api/v1/link-images/foto' });
    await seedAt([
      [0, 'https://sube.test/a'],
      [1, 'https://baja.test/b'],
    ]);
    await service().clearRequests();
    const page = await openAt(browserOf(), `/c/${conv}`);
    await expect.poll(() => page.locator(`${row(2)} .link-card img.link-img`).getAttribute('src')).toMatch(/^blob:/);
    expect(await page.locator(`${row(1)} .link-card`).getAttribute('class')).toContain('no-img');
    expect(await service().requests('/api/v1/climbed-out')).toEqual([]);
    await page.context().close();
  });
});

describe('runs of link-only messages', () => {
  const run: [number, string][] = [
    [0, 'https://a.test/1'],
    [4, 'mira https://a.test/2'],
    [10, 'https://a.test/3'],
    [21, 'https://a.test/4'],
    [22, 'gracias por leer'],
  ];

  it('fold three within ten minutes into one row, start anew 11 minutes later, and expand back into messages', async () => {
    await seedAt(run);
    const page = await openAt(browserOf(), `/c/${conv}`);
    const group = page.locator('.msg-links');
    await group.waitFor();
    expect(await group.count()).toBe(1);
    expect(await group.locator('.link-group-head span').first().textContent()).toBe('🔗 Bruno compartió 3 enlaces');
    expect(await group.locator('.link-card.is-compact').count()).toBe(3);
    for (const seq of [1, 2, 3]) expect(await page.locator(`.msg[data-mid]${row(seq)}`).count()).toBe(0);
    await page.waitForSelector(`${row(4)}[data-mid]`);

    await group.locator('.link-group-more').click();
    const items = page.locator('.ctx-menu').last().locator('.ctx-item');
    // The menu opens once its items are fetched.
    await items.first().waitFor();
    expect(await items.allTextContents()).toEqual(['🔗1 · a.test›', '🔗2 · a.test›', '🔗3 · a.test›']);
    await items.nth(1).click();
    expect(await page.locator('.ctx-menu').last().locator('.ctx-item', { hasText: 'Responder' }).count()).toBeGreaterThan(0);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');

    await group.locator('.link-group-expand').click();
    for (const seq of [1, 2, 3]) await page.waitForSelector(`${row(seq)}[data-mid]`);
    expect(await page.locator('.msg-links').count()).toBe(0);
    await page.context().close();
  });

  it('leaves a run unfolded when it came after the read position the view opened at', async () => {
    await seedAt(run, 1);
    const page = await openAt(browserOf(), `/c/${conv}`);
    for (const seq of [1, 2, 3, 4]) await page.waitForSelector(`${row(seq)}[data-mid]`);
    expect(await page.locator('.msg-links').count()).toBe(0);
    await page.context().close();
  });
});

describe('saved links', () => {
  it('saves from a card and counts it, opening it marks it seen, and the screen keeps pending and seen apart', async () => {
    await preview('https://video.test/charla', { title: 'La charla', kind: 'video', imageUrl: '/api/v1/link-images/charla' });
    await seedAt([[0, 'https://video.test/charla']]);
    const linkId = await linkIdOf(1);
    const page = await openAt(browserOf(), `/c/${conv}`, TALL);
    const card = page.locator(`${row(1)} .link-card.is-large`);
    await card.waitFor();
    expect(await railBadge(page, 'Ver después')).toBeNull();

    await card.locator('.link-save').click();
    await expect.poll(() => railBadge(page, 'Ver después')).toBe('1');
    expect(await card.locator('.link-save').textContent()).toBe('🔖 Guardado');
    await page.locator('.toast', { hasText: '🔖 Guardado para ver después' }).waitFor();

    const popup = page.context().waitForEvent('page');
    await card.locator('a.link-body').click();
    await (await popup).close();
    await expect.poll(() => railBadge(page, 'Ver después')).toBeNull();
    expect(await card.locator('.link-save').textContent()).toBe('🔖 Visto');
    expect(await stateChanges()).toEqual([{ saved: true, seen: false }, { seen: true }]);
    expect((await service().requests(`/api/v1/links/${linkId}/state`)).length).toBe(2);

    await go(page, '/ver-despues');
    const tabs = page.locator('.saved-tabs [role="tab"]');
    await tabs.first().waitFor();
    expect(await tabs.allTextContents()).toEqual(['Pendientes', 'Vistos']);
    await page.locator('.saved-list .empty', { hasText: 'No tienes enlaces pendientes' }).waitFor();
    await tabs.nth(1).click();
    const saved = page.locator(`.saved-list [data-link="${linkId}"]`);
    await saved.waitFor();
    expect(await saved.textContent()).toContain('✓ Visto');
    await saved.locator('.link-save').click();
    await expect.poll(() => saved.count()).toBe(0);
    await page.context().close();
  });

  it('offers a reminder this evening only before 17:00', async () => {
    await seedAt([[0, 'https://a.test/leer']]);
    await api('PUT', `/links/${await linkIdOf(1)}/state`, { saved: true, seen: false });
    const context = await newContext(browserOf(), { viewport: { width: 1280, height: 900 }, timezoneId: 'America/Bogota' });
    await context.clock.install({ time: new Date('2026-12-15T16:58:00-05:00') });
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/login`);
    await signInHere(page);
    await waitForPath(page, '/');
    await go(page, '/ver-despues');
    const options = () => page.locator('.saved-list select.link-remind option').allTextContents();
    await page.locator('.saved-list select.link-remind').waitFor();
    expect(await options()).toEqual(['⏰ Recordar', 'Esta tarde (18:00)', 'Mañana (9:00)', 'El viernes (9:00)']);

    // The clock runs on from 16:58, a while short of 17:00 even on a slow machine; then past it.
    await page.clock.fastForward(Date.parse('2026-12-15T17:00:00-05:00') - (await page.evaluate(() => Date.now())));
    const tabs = page.locator('.saved-tabs [role="tab"]');
    await tabs.nth(1).click();
    await page.locator('.saved-list .empty').waitFor();
    await tabs.nth(0).click();
    await page.locator('.saved-list select.link-remind').waitFor();
    expect(await options()).toEqual(['⏰ Recordar', 'Mañana (9:00)', 'El viernes (9:00)']);
    await service().clearRequests();
    await page.locator('.saved-list select.link-remind').selectOption('fri');
    await page.locator('.toast', { hasText: 'Te lo recordaremos' }).waitFor();
    const [posted] = await service().requests('/api/v1/reminders');
    expect((posted.body as { remindAt: string }).remindAt).toBe(new Date('2026-12-18T09:00:00-05:00').toISOString());
    await context.close();
  });

  it('shows the next user’s count after signing out and in as someone else in the same page', async () => {
    await seedAt([[0, 'https://a.test/1'], [30, 'https://a.test/2'], [60, 'https://a.test/3']]);
    await api('PUT', `/links/${await linkIdOf(1)}/state`, { saved: true, seen: false });
    for (const seq of [2, 3]) await api('PUT', `/links/${await linkIdOf(seq)}/state`, { saved: true, seen: false }, BRUNO);
    const page = await openAt(browserOf(), '/', TALL);
    await expect.poll(() => railBadge(page, 'Ver después')).toBe('1');
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Cerrar sesión' }).click();
    await signInHere(page, BRUNO);
    await waitForPath(page, '/');
    await expect.poll(() => railBadge(page, 'Ver después')).toBe('2');
    await page.context().close();
  });
});

describe('the reading panel', () => {
  it('digests the WhatsApp links a few at a time, then marks the rest read at once', async () => {
    const items = ['uno', 'dos', 'tres', 'cuatro', 'cinco'].map((name, i) => ({ url: `https://lee.test/${name}`, title: `Nota ${name}`, from: 'Carla', summary: i < 2 ? `Resumen ${name}` : null }));
    await control('/__test/reading', { userId: ids.ana, items });
    const page = await openAt(browserOf(), '/');
    await go(page, '/ver-despues');
    const panel = page.locator('.reading-panel');
    const titles = () => panel.locator('.reading-item a').allTextContents();
    await expect.poll(titles).toEqual(items.map((i) => i.title));
    expect(await panel.locator('.reading-item a').first().getAttribute('rel')).toBe('noopener noreferrer nofollow');

    await panel.locator('.reading-digest-btn').click();
    await panel.locator('.reading-digest', { hasText: '• Nota uno' }).waitFor();
    expect(await panel.locator('details summary').textContent()).toBe('Resumen de cada uno (2)');
    expect(await panel.locator('.reading-digest-box').textContent()).toContain('Quedan 2 por leer');
    await expect.poll(titles).toEqual(['Nota cuatro', 'Nota cinco']);

    await service().clearRequests();
    await panel.locator('.reading-mark-all').click();
    await expect.poll(titles).toEqual([]);
    const [marked] = await service().requests('/api/v1/reading/state');
    expect(marked.body).toEqual({ ids: expect.any(Array), seen: true });
    expect((marked.body as { ids: string[] }).ids).toHaveLength(2);
    await page.context().close();
  });
});

describe('the links dialog', () => {
  it('filters by kind, searches after a pause and offers to send an address nobody shared', async () => {
    await seedAt([[0, 'https://youtube.com/watch?v=1'], [30, 'https://blog.test/informe'], [60, 'hola']]);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(row(3));
    await page.locator('.hbar-links').click();
    const dialog = page.locator('.modal .links-dialog');
    const rows = dialog.locator('.link-row');
    await expect.poll(() => rows.count()).toBe(2);
    await dialog.locator('[role="tab"]', { hasText: 'Videos' }).click();
    await expect.poll(() => rows.count()).toBe(1);
    expect(await rows.first().textContent()).toContain('YouTube');

    await dialog.locator('[role="tab"]', { hasText: 'Todos' }).click();
    await expect.poll(() => rows.count()).toBe(2);
    await service().clearRequests();
    await dialog.locator('input[type="search"]').fill('https://nuevo.test/x');
    await dialog.locator('.links-empty', { hasText: 'Ningún enlace coincide' }).waitFor();
    const searches = (await service().requests(`/api/v1/conversations/${conv}/links`)).map((r) => new URL(r.url, serviceUrl()).searchParams.get('q'));
    expect(searches).toEqual(['https://nuevo.test/x']);

    await dialog.locator('.links-share').click();
    await page.locator('.toast', { hasText: 'Enlace compartido' }).waitFor();
    expect(await dialog.count()).toBe(0);
    await expect.poll(async () => (await storedMessages()).at(-1)?.body).toBe('https://nuevo.test/x');
    await page.context().close();
  });
});
