// The topic bar of a conversation against the double: creating, the limit of 50, archiving with undo,
// removing with the count of messages, reordering by dragging, tagging messages, and the filters.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { conversationBrowser, ids, openAt, seed, service } from './conversation-support';
import { overrideBootstrap } from './layout-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const row = (seq: number) => `#msg-${conv}-${seq}`;

type SeedTopic = { id: string; name: string; icon?: string; color?: string; archivedAt?: string };
const topic = (id: string, name: string, extra: Partial<SeedTopic> = {}): SeedTopic => ({ id, name, icon: '🎯', ...extra });
const message = (n: number, topicId?: string) => ({ authorId: ids.bruno, body: `mensaje ${n}`, ...(topicId ? { topicId } : {}) });
const abcd = [topic('ta', 'Alfa'), topic('tb', 'Beta'), topic('tc', 'Gama'), topic('td', 'Delta')];

/** The conversation with these topics and messages, all of them read. */
async function openWith(topics: SeedTopic[], messages: ReturnType<typeof message>[] = [message(1)]): Promise<Page> {
  await seed(conv, { messages, reads: { [ids.ana]: messages.length }, topics });
  const page = await openAt(browserOf(), `/c/${conv}`);
  await page.waitForSelector(topics.length ? '.topic-bar [data-topic]' : '.topic-bar');
  return page;
}

const flag = (page: Page, id: string) => page.locator(`.topic-bar [data-topic="${id}"]`);
const flagOrder = (page: Page) => page.locator('.topic-bar [data-topic]').evaluateAll((flags) => flags.map((f) => (f as HTMLElement).dataset.topic));
const selected = (page: Page) => page.locator('.topic-bar [aria-selected="true"]').evaluate((f) => (f as HTMLElement).dataset.topic ?? f.className);
const menuItem = (page: Page, label: string) => page.locator('.ctx-menu [role="menuitem"]').filter({ has: page.locator('.grow').getByText(label, { exact: true }) });
const toast = (page: Page, text: string) => page.locator('.toast', { hasText: text });
const shownSeqs = (page: Page) => page.locator('.conv-list .msg[data-seq]').evaluateAll((rows) => rows.map((r) => Number((r as HTMLElement).dataset.seq)));

async function bodiesOf(method: string, path: string): Promise<unknown[]> {
  return (await service().requests(path)).filter((r) => r.method === method).map((r) => r.body);
}

describe('topics', () => {
  it('creates a topic with the first unused icon and colour and filters by it; at 50 active the editor only says so', async () => {
    const page = await openWith([topic('tu', 'Usado', { icon: '🌐', color: 'blue' })]);
    await page.locator('.topic-new').click();
    const editor = page.getByRole('dialog', { name: 'Nuevo tema' });
    await editor.waitFor();
    expect(await editor.getByRole('radio', { checked: true }).evaluateAll((r) => r.map((x) => x.getAttribute('aria-label') ?? x.textContent))).toEqual(['🌱', 'Verde']);
    await editor.getByPlaceholder('Nombre del tema').fill('  Rutas  ');
    await editor.getByPlaceholder('Nombre del tema').press('Enter');
    await expect.poll(() => bodiesOf('POST', `/api/v1/conversations/${conv}/topics`)).toEqual([{ name: 'Rutas', icon: '🌱', color: 'green' }]);
    await editor.waitFor({ state: 'detached' });
    await expect.poll(() => page.locator('.topic-bar [aria-selected="true"]').textContent()).toBe('🌱Rutas');
    await page.context().close();

    const fifty = Array.from({ length: 50 }, (_, i) => topic(`t${i}`, `Tema ${i}`));
    const full = await openWith(fifty);
    await service().clearRequests();
    await full.locator('.topic-new').click();
    const notice = full.getByRole('dialog', { name: 'Nuevo tema' });
    await notice.getByText('Ya hay 50 temas').waitFor();
    await notice.getByText('Archiva los que ya no uses: mantén presionada su banderita (o clic derecho).').waitFor();
    expect(await notice.getByPlaceholder('Nombre del tema').count()).toBe(0);
    await notice.getByRole('button', { name: 'Listo' }).click();
    await notice.waitFor({ state: 'detached' });
    expect(await bodiesOf('POST', `/api/v1/conversations/${conv}/topics`)).toEqual([]);
    await full.context().close();
  });

  it('keeps the editor open after a failed save, for another try', async () => {
    const page = await openWith([]);
    await service().script({ method: 'POST', path: `/api/v1/conversations/${conv}/topics`, times: 1, status: 500, error: { code: 'internal', message: 'No se pudo crear' } });
    await page.locator('.topic-new').click();
    const editor = page.getByRole('dialog', { name: 'Nuevo tema' });
    await editor.getByPlaceholder('Nombre del tema').fill('Rutas');
    await editor.getByRole('button', { name: 'Crear' }).click();
    await toast(page, 'No se pudo crear').waitFor();
    await editor.getByRole('button', { name: 'Crear' }).click();
    await editor.waitFor({ state: 'detached' });
    await expect.poll(() => page.locator('.topic-bar [aria-selected="true"]').textContent()).toBe('🌐Rutas');
    await page.context().close();
  });

  it('restores no archived topic at 50 active, and one once another is archived', async () => {
    const topics = [...Array.from({ length: 50 }, (_, i) => topic(`t${i}`, `Tema ${i}`)), topic('old', 'Viejo', { archivedAt: '2026-01-01T00:00:00.000Z' })];
    const page = await openWith(topics);
    await page.locator('.topic-archived-open').click();
    const dialog = page.getByRole('dialog', { name: 'Temas archivados' });
    const restore = dialog.getByRole('button', { name: 'Restaurar' });
    expect(await restore.isDisabled()).toBe(true);
    expect(await restore.getAttribute('title')).toBe('Archiva los que ya no uses: mantén presionada su banderita (o clic derecho).');
    await dialog.getByRole('button', { name: 'Cerrar' }).click();
    await flag(page, 't0').click({ button: 'right' });
    await menuItem(page, 'Archivar').click();
    await page.locator('.topic-archived-open').click();
    await dialog.getByText('Tema 0').waitFor();
    await dialog.locator('li', { hasText: 'Viejo' }).getByRole('button', { name: 'Restaurar' }).click();
    await toast(page, '«Viejo» restaurado').waitFor();
    await flag(page, 'old').waitFor();
    await page.context().close();
  });

  it('archives from the flag menu with undo for 5 s; its messages keep a grey tag', async () => {
    const page = await openWith(abcd, [message(1), message(2, 'ta')]);
    await installStoppedClock(page);
    await flag(page, 'ta').click();
    await page.waitForSelector(row(2));
    await flag(page, 'ta').click({ button: 'right' });
    await menuItem(page, 'Archivar').click();
    await toast(page, '«Alfa» archivado').waitFor();
    expect(await selected(page)).toContain('topic-general');
    await page.locator(`${row(2)} .topic-tag.c-gray`).waitFor();
    await page.clock.runFor(4900);
    await toast(page, '«Alfa» archivado').getByRole('button', { name: 'Deshacer' }).click();
    await flag(page, 'ta').waitFor();
    await expect.poll(() => bodiesOf('PATCH', '/api/v1/topics/ta')).toEqual([{ archived: true }, { archived: false }]);

    await flag(page, 'ta').click({ button: 'right' });
    await menuItem(page, 'Archivar').click();
    await toast(page, '«Alfa» archivado').waitFor();
    await page.clock.runFor(5001);
    await toast(page, '«Alfa» archivado').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('renames and recolours from the flag menu', async () => {
    const page = await openWith(abcd);
    await flag(page, 'tb').click({ button: 'right' });
    await menuItem(page, 'Renombrar').click();
    const editor = page.getByRole('dialog', { name: 'Editar tema' });
    expect(await editor.getByPlaceholder('Nombre del tema').inputValue()).toBe('Beta');
    await editor.getByPlaceholder('Nombre del tema').fill('Beta 2');
    await editor.getByRole('button', { name: 'Guardar' }).click();
    await expect.poll(() => flag(page, 'tb').textContent()).toBe('🎯Beta 2');
    await flag(page, 'tb').click({ button: 'right' });
    await menuItem(page, 'Color').hover();
    await menuItem(page, 'Rojo').click();
    await expect.poll(() => flag(page, 'tb').getAttribute('class')).toContain('c-red');
    expect(await bodiesOf('PATCH', '/api/v1/topics/tb')).toEqual([{ name: 'Beta 2', icon: '🎯', color: 'blue' }, { color: 'red' }]);
    await page.context().close();
  });

  it('removes a topic after a confirmation naming its messages; their tags vanish', async () => {
    const page = await openWith(abcd, [message(1, 'tc'), message(2), message(3, 'tc'), message(4, 'tc')]);
    await page.locator('.topic-all').click();
    await page.waitForSelector(`${row(4)} .topic-tag`);
    const asked: string[] = [];
    page.on('dialog', (d) => {
      asked.push(d.message());
      void d.accept();
    });
    await flag(page, 'tc').click({ button: 'right' });
    await menuItem(page, 'Quitar').click();
    await toast(page, '«Gama» quitado').waitFor();
    expect(asked).toEqual(['¿Quitar «Gama»? 3 mensajes quedan sin tema. No se borra ningún mensaje.']);
    expect((await service().requests('/api/v1/topics/tc')).map((r) => r.method)).toEqual(['DELETE']);
    expect(await page.locator('.conv-list .topic-tag').count()).toBe(0);
    expect(await flag(page, 'tc').count()).toBe(0);
    await page.context().close();
  });

  // The dragged topic, the one it is dropped on, and the order sent.
  const drops: [string, string, string[]][] = [
    ['ta', 'tc', ['tb', 'tc', 'ta', 'td']],
    ['tc', 'ta', ['tc', 'ta', 'tb', 'td']],
  ];
  it.each(drops)('dragging %s onto %s sends the order %j', async (dragged, target, order) => {
    const page = await openWith(abcd);
    await flag(page, dragged).dragTo(flag(page, target));
    await expect.poll(() => bodiesOf('PUT', `/api/v1/conversations/${conv}/topics/order`)).toEqual([{ ids: order }]);
    await expect.poll(() => flagOrder(page)).toEqual(order);
    await page.context().close();
  });

  it('puts the old order back and tells the failure when the reorder fails', async () => {
    const page = await openWith(abcd);
    await service().script({ method: 'PUT', path: `/api/v1/conversations/${conv}/topics/order`, status: 500, error: { code: 'internal', message: 'No se pudo ordenar' } });
    await flag(page, 'ta').dragTo(flag(page, 'td'));
    await toast(page, 'No se pudo ordenar').waitFor();
    expect(await bodiesOf('PUT', `/api/v1/conversations/${conv}/topics/order`)).toEqual([{ ids: ['tb', 'tc', 'td', 'ta'] }]);
    await expect.poll(() => flagOrder(page)).toEqual(['ta', 'tb', 'tc', 'td']);
    await page.context().close();
  });

  it('tags a message by "🏷" and its tag; undo within 4.5 s puts the previous topic back', async () => {
    const page = await openWith(abcd, [message(1), message(2, 'ta')]);
    await installStoppedClock(page);
    await page.locator('.topic-all').click();
    await page.locator(row(1)).click({ button: 'right' });
    await menuItem(page, 'Tema').hover();
    await menuItem(page, '🎯 Beta').click();
    await toast(page, 'Etiquetado en Beta').waitFor();
    await page.locator(`${row(1)} .topic-tag`, { hasText: 'Beta' }).waitFor();
    await page.clock.runFor(4400);
    await toast(page, 'Etiquetado en Beta').getByRole('button', { name: 'Deshacer' }).click();
    await page.locator(`${row(1)} .topic-tag`).waitFor({ state: 'detached' });

    await page.locator(`${row(2)} button.topic-tag`).click();
    await menuItem(page, '🎯 Gama').click();
    await toast(page, 'Etiquetado en Gama').getByRole('button', { name: 'Deshacer' }).click();
    await page.locator(`${row(2)} .topic-tag`, { hasText: 'Alfa' }).waitFor();
    const puts = (await service().requests('/api/v1/messages/')).filter((r) => r.method === 'PUT' && r.url.endsWith('/topic')).map((r) => r.body);
    expect(puts).toEqual([{ topicId: 'tb' }, { topicId: null }, { topicId: 'tc' }, { topicId: 'ta' }]);

    await page.locator(`${row(2)} button.topic-tag`).click();
    await menuItem(page, 'Sin tema').click();
    await toast(page, 'Sin tema').waitFor();
    await page.clock.runFor(4501);
    await toast(page, 'Sin tema').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('General hides tagged messages but keeps a jumped one; All shows every message', async () => {
    await seed(conv, { messages: [message(1), message(2, 'ta'), message(3), message(4, 'tb'), message(5, 'ta')], reads: { [ids.ana]: 5 }, topics: abcd });
    const page = await openAt(browserOf(), `/c/${conv}?m=2`);
    await page.waitForSelector(`${row(2)}.is-highlight`);
    expect(await selected(page)).toBe('ta');
    expect(await shownSeqs(page)).toEqual([2, 5]);
    await page.locator('.topic-general').click();
    await expect.poll(() => shownSeqs(page)).toEqual([1, 2, 3]);
    await page.locator('.topic-all').click();
    await expect.poll(() => shownSeqs(page)).toEqual([1, 2, 3, 4, 5]);
    await page.locator('.topic-all').click();
    await expect.poll(() => shownSeqs(page)).toEqual([1, 2, 3]);
    await flag(page, 'tb').click();
    await expect.poll(() => shownSeqs(page)).toEqual([4]);
    await page.context().close();
  });

  it('shows the unread count of each flag and of General, topics with unread first', async () => {
    await seed(conv, { messages: [message(1), message(2, 'tb'), message(3), message(4, 'tb'), message(5, 'tc'), message(6, 'tb')], reads: { [ids.ana]: 1 }, topics: abcd });
    const page = await openAt(browserOf(), `/c/${conv}`);
    // The view opens on the first unread's topic and reads it there; the others keep their counts.
    await expect.poll(() => selected(page)).toBe('tb');
    await expect.poll(() => flagOrder(page)).toEqual(['tc', 'ta', 'tb', 'td']);
    expect(await flag(page, 'tc').locator('.topic-unread').getAttribute('aria-label')).toBe('1 sin leer');
    expect(await page.locator('.topic-general .topic-unread').textContent()).toBe('1');
    expect(await flag(page, 'tb').locator('.topic-unread').count()).toBe(0);
    await page.context().close();
  });

  // Topics of the conversation, and whether the bar shows for someone who cannot post.
  const readers: [string, boolean, SeedTopic[]][] = [
    ['no topic', false, []],
    ['only an archived topic', true, [topic('old', 'Viejo', { archivedAt: '2026-01-01T00:00:00.000Z' })]],
    ['topics', true, abcd],
  ];
  it.each(readers)('someone who cannot post, with %s, sees the bar: %s', async (_name, shown, topics) => {
    await seed(conv, { messages: [message(1, topics[0]?.id)], reads: { [ids.ana]: 1 }, topics });
    await overrideBootstrap({ conversations: { [conv]: { canPost: false } } });
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(shown ? '.topic-bar' : row(1));
    expect(await page.locator('.topic-bar').count()).toBe(shown ? 1 : 0);
    expect(await page.locator('.topic-new').count()).toBe(0);
    if (topics === abcd) {
      expect(await page.locator('.topic-bar [draggable="true"]').count()).toBe(0);
      await flag(page, 'ta').click({ button: 'right' });
      expect(await page.locator('.ctx-menu').count()).toBe(0);
      await page.locator('.topic-all').click();
      await page.locator(`${row(1)} span.topic-tag`).waitFor();
      await page.locator(row(1)).click({ button: 'right' });
      expect(await menuItem(page, 'Tema').count()).toBe(0);
    }
    await page.context().close();
  });
});
