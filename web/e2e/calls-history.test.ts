// The calls screen of the real client against the double: missed calls, history rows, the summary
// dialog and its share menu, and paging.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, pagePath, resetService } from './frame-support';
import { ids, layoutPage, overrideBootstrap, railBadge } from './layout-support';
import { double } from './support/double';
import { fixture } from './support/features';
import { workerServiceUrl } from './support/workerService';

withBrowser();
const service = double(workerServiceUrl());
beforeEach(() => resetService());

type Kind = 'missed' | 'alone' | 'summary' | 'transcriptOnly' | 'plain';
const seedHistory = () => control('/__test/calls/history', {}) as Promise<Record<Kind, { id: string; startedAt: string }>>;

async function callsPage(): Promise<Page> {
  const page = await layoutPage(browser, {
    timezoneId: 'America/Bogota',
    prepare: async (context) => {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    },
  });
  await page.locator('.rail .rail-item', { hasText: 'Llamadas' }).click();
  await page.locator('.calls-history').waitFor();
  return page;
}

const row = (page: Page, index: number) => page.locator('.calls-history .calls-row').nth(index);

describe('the calls screen', () => {
  it('zeroes three missed calls at once and tells the service', async () => {
    await overrideBootstrap({ fields: { missedCalls: 3 } });
    const page = await layoutPage(browser);
    expect(await railBadge(page, '3 llamadas perdidas')).toBe('3');
    await service.clearRequests();
    await page.locator('.rail .rail-item', { hasText: '3 llamadas perdidas' }).click();
    await expect.poll(() => railBadge(page, 'Llamadas')).toBeNull();
    await expect.poll(async () => (await service.requests('/api/v1/calls/seen')).map((r) => r.method)).toEqual(['POST']);
    // A call missed while the screen is shown is seen at once, and the history is read again.
    await service.clearRequests();
    await control('/__test/socket/account-event', { userId: ids.ana, event: { type: 'calls.missed', missedCalls: 1 } });
    const paths = async () => new Set((await service.requests('/api/v1/calls')).map((r) => `${r.method} ${r.url.replace(/\?.*/, '')}`));
    await expect.poll(paths).toEqual(new Set(['POST /api/v1/calls/seen', 'GET /api/v1/calls']));
    expect(await railBadge(page, 'Llamadas')).toBeNull();
    await page.context().close();
  });

  it('tells a missed call, an unanswered one, a live one, and opens the chat or the summary', async () => {
    await seedHistory();
    const page = await callsPage();
    // Newest first: the seeded live call, then the history from the newest.
    await expect.poll(() => page.locator('.calls-history .calls-row').count()).toBe(6);
    const rows = await page.locator('.calls-history .calls-row').allTextContents();
    // The second line's parts after the kind and start time.
    const tails = (await page.locator('.calls-history .calls-line').allTextContents()).map((line) => line.split(' · ').slice(1));
    expect(rows[0]).toContain('En curso');
    expect(rows[0]).toContain('Unirme');
    expect(rows[5]).toContain('Perdida');
    expect(tails[5]).toEqual([]);
    expect(rows[4]).not.toContain('Perdida');
    expect(tails[4]).toEqual(['Sin respuesta']);
    expect(tails[3]).toEqual(['5:07', 'Bruno']);
    expect(rows[3]).toContain('✦ Resumen');
    expect(tails[1]).toEqual(['2:05']);
    // A call without summary or transcript opens its chat.
    await row(page, 1).click();
    await expect.poll(() => pagePath(page)).toBe(`/c/${ids.convDirect}`);
    await page.goBack();
    await row(page, 3).click();
    const dialog = page.locator('.modal', { hasText: 'Transcripción de la llamada' });
    await expect.poll(() => dialog.locator('.call-summary-text').textContent()).toBe('Acordamos el envío del jueves.\nBruno confirma el camión.');
    await dialog.locator('[role=tab]', { hasText: 'Transcripción' }).click();
    expect(await dialog.locator('.call-transcript-lines li').allTextContents()).toEqual(['0:04 Bruno Salazar: ¿Salimos el jueves?', '1:05 Ana Restrepo: Sí, a las seis.']);
    await page.context().close();
  });

  it('offers a transcript-only call its actions at once, copies its text and downloads it by its date', async () => {
    const seeded = await seedHistory();
    const page = await callsPage();
    await row(page, 2).click();
    const dialog = page.locator('.modal', { hasText: 'Transcripción de la llamada' });
    // Without a summary the transcript tab opens first.
    await dialog.locator('.call-transcript-lines').waitFor();
    await dialog.getByRole('button', { name: /Compartir/ }).click();
    const menu = page.locator('.ctx-menu');
    await menu.waitFor();
    expect(await menu.textContent()).not.toContain('¿Qué compartes?');
    await menu.locator('.ctx-item', { hasText: 'Copiar' }).click();
    await page.locator('.toast', { hasText: 'Copiado' }).waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('Transcripción de la llamada:\n[0:02] Invitada: Hola a todos.');
    await dialog.getByRole('button', { name: /Compartir/ }).click();
    const download = page.waitForEvent('download');
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Descargar' }).click();
    const { startedAt } = seeded.transcriptOnly;
    const localDay = await page.evaluate((at) => {
      const d = new Date(at);
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    }, startedAt);
    expect((await download).suggestedFilename()).toBe(`llamada-${localDay}.txt`);
    // The browser's zone here is the service's: the day is the start time's own date part.
    expect(localDay).toBe(startedAt.slice(0, 10));
    await page.keyboard.press('Escape');
    // A call with both asks first what is shared.
    await row(page, 3).click();
    await page.locator('.modal .call-summary-text').waitFor();
    await page.locator('.modal').getByRole('button', { name: /Compartir/ }).click();
    expect(await page.locator('.ctx-menu').textContent()).toContain('¿Qué compartes?');
    await page.context().close();
  });

  it('sends a summary to a chosen chat and opens that chat from the toast', async () => {
    const seeded = await seedHistory();
    const page = await callsPage();
    await row(page, 3).click();
    await page.locator('.modal .call-summary-text').waitFor();
    await page.locator('.modal').getByRole('button', { name: /Compartir/ }).click();
    await page.locator('.ctx-menu .ctx-item', { hasText: 'El resumen' }).hover();
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Enviar a un chat' }).click();
    const picker = page.locator('.modal', { hasText: '¿A qué chat lo envías?' });
    await picker.getByPlaceholder('Buscar personas').fill('opera');
    expect(await picker.locator('.pick-chat-row').allTextContents()).toEqual([expect.stringMatching(/^#?Operaciones.*Grupal · 3 miembros$/)]);
    await service.clearRequests();
    await picker.locator('.pick-chat-row').click();
    const toast = page.locator('.toast', { hasText: 'Enviado a Operaciones' });
    await toast.waitFor();
    const [shared] = await service.requests(`/api/v1/calls/${seeded.summary.id}/share`);
    expect(shared.body).toEqual({ conversationId: ids.convOps, what: 'summary' });
    await toast.getByRole('button', { name: 'Abrir' }).click();
    await expect.poll(() => pagePath(page)).toBe(`/c/${ids.convOps}`);
    await page.context().close();
  });

  it('lists the live call above the history and drops it when its chat says the call ended', async () => {
    const page = await callsPage();
    const live = page.locator('.calls-live');
    await expect.poll(() => live.locator('.calls-row').textContent()).toContain('Operaciones 📞 Bruno');
    expect(await live.getByRole('button', { name: 'Unirme', exact: true }).count()).toBe(1);
    // Bruno, who is in it, ends it for everyone.
    const base = workerServiceUrl();
    const json = { 'content-type': 'application/json' };
    const login = await fetch(`${base}/api/v1/auth/login`, {
      method: 'POST',
      headers: json,
      body: JSON.stringify({ email: 'bruno@andes.test', password: 'clave-segura-2026', device: { deviceId: 'bruno-phone-1', platform: 'ios' } }),
    });
    const { accessToken } = (await login.json()) as { accessToken: string };
    const end = await fetch(`${base}/api/v1/calls/${fixture.callOps}/end`, { method: 'POST', headers: { ...json, authorization: `Bearer ${accessToken}` }, body: '{}' });
    expect(end.status).toBe(200);
    await live.waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('pages the history by the start time of its last row', async () => {
    const { startedAts } = (await control('/__test/calls/history', { count: 65 })) as { startedAts: string[] };
    const page = await callsPage();
    const rows = page.locator('.calls-history .calls-row');
    await expect.poll(() => rows.count()).toBe(30);
    const more = page.getByRole('button', { name: 'Ver más' });
    await service.clearRequests();
    await more.click();
    await expect.poll(() => rows.count()).toBe(60);
    await more.click();
    await expect.poll(() => rows.count()).toBe(66);
    await expect.poll(() => more.count()).toBe(0);
    const pages = (await service.requests('/api/v1/calls?')).map((r) => new URL(r.url, 'http://x').searchParams.get('before'));
    expect(pages).toHaveLength(2);
    // The first page holds the seeded live call and 29 of these.
    expect(pages).toEqual([startedAts[28], startedAts[58]]);
    await page.context().close();
  });

  it('shows a failed history load in place', async () => {
    await control('/__test/scripts', { method: 'GET', path: '/api/v1/calls', status: 503, error: { code: 'internal' } });
    const page = await layoutPage(browser);
    await page.locator('.rail .rail-item', { hasText: 'Llamadas' }).click();
    await page.locator('.calls-error').waitFor();
    expect(await page.locator('.calls-history .calls-row').count()).toBe(0);
    await page.context().close();
  });
});
