import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { PASSWORD } from './support/session';
import { resetService, screenTitle, serviceUrl } from './frame-support';
import { ids, overrideBootstrap } from './layout-support';
import { noticePage, soundsOf } from './notices-support';

withBrowser();
beforeEach(() => resetService());

const ORG_ANDES = '0a000000-0000-4000-8000-000000000001';
const BRUNO = { email: 'bruno@andes.test', password: PASSWORD };

/** A signed-in page with the sound and notification spies, moved to the settings page without a reload. */
async function settingsPage(who?: { email: string; password: string }): Promise<Page> {
  const page = await noticePage(browser, who ? { who } : {});
  await page.evaluate(() => {
    history.pushState(null, '', '/ajustes');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.waitForSelector('.settings-page [data-my-card]');
  return page;
}

const sectionTitles = (page: Page) => page.locator('.settings-page h2.eyebrow').allTextContents();

/** Another session of Ana, opened from a laptop. */
async function signInElsewhere(): Promise<void> {
  const res = await fetch(`${serviceUrl()}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'ana@andes.test', password: PASSWORD, device: { deviceId: 'portatil-0001', platform: 'windows', name: 'Portátil de Ana' } }),
  });
  if (!res.ok) throw new Error(`sign-in: ${res.status}`);
}

describe('the settings page', () => {
  it('shows the organization switches and the company card to an administrator only, and mail only when enabled', async () => {
    const ana = await settingsPage();
    expect(await screenTitle(ana)).toBe('Tú');
    expect(await ana.textContent(`[data-switch="auto-join:${ORG_ANDES}"]`)).toContain('Entrada automática con @andes.test');
    // Caribe has no verified domain, and Ana does not administer it anyway: one automatic-entry switch.
    expect(await ana.locator('[data-switch^="auto-join:"]').count()).toBe(1);
    expect(await ana.locator('.settings-row', { hasText: 'Supervisión de Andes Logística' }).count()).toBe(1);
    expect(await ana.locator(`[data-switch="reactions:${ORG_ANDES}"]`).count()).toBe(1);
    expect(await sectionTitles(ana)).toEqual([
      'Unirme con código', 'Enlaces y reacciones', 'Correo', 'WhatsApp', 'Reuniones (Meet, Teams, Zoom)', 'Notificaciones',
      'Tamaño del texto', 'Idioma', 'Apariencia', 'Tu empresa', 'Almacenamiento', 'Conector para IAs (MCP)',
      'Dispositivos con sesión abierta',
    ]);
    expect(await ana.locator('.settings-row', { hasText: 'Gmail y Outlook' }).count()).toBe(1);

    const sent = ana.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith(`/organizations/${ORG_ANDES}/join-policy`));
    await ana.click(`[data-switch="auto-join:${ORG_ANDES}"] input`);
    expect((await sent).postDataJSON()).toEqual({ joinPolicy: 'auto' });
    await ana.waitForSelector(`[data-switch="auto-join:${ORG_ANDES}"] input:checked`);
    await ana.context().close();

    await overrideBootstrap({ features: { mail: false } }, ids.bruno);
    const bruno = await settingsPage(BRUNO);
    await bruno.waitForSelector('[data-switch="link-digest"]');
    expect(await bruno.locator('[data-switch^="auto-join:"], [data-switch^="reactions:"]').count()).toBe(0);
    expect(await bruno.locator('.settings-row', { hasText: 'Supervisión' }).count()).toBe(0);
    expect(await sectionTitles(bruno)).not.toContain('Tu empresa');
    expect(await bruno.locator('.settings-row', { hasText: 'Gmail y Outlook' }).count()).toBe(0);
    await bruno.context().close();
  });

  it('switches the page language and the text zoom', async () => {
    const page = await settingsPage();
    await page.click('.seg button:text-is("English")');
    await page.waitForSelector('.settings-page h1:text-is("You")');
    expect(await sectionTitles(page)).toContain('Text size');
    const zoom = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--ui-zoom').trim());
    await page.locator('.text-size input[type="range"]').fill('3');
    await expect.poll(zoom).toBe('1.25');
    expect(await page.textContent('.text-size')).toContain('Larger');
    await page.context().close();
  });

  it('previews a ringtone and a message sound even with message sounds switched off', async () => {
    const page = await settingsPage();
    await page.click('[data-switch="message-sound"] input');
    expect(await page.evaluate(() => localStorage.getItem('tolmur:sound'))).toBe('0');
    const before = (await soundsOf(page)).length;
    const saved = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith('/me/sounds'));
    await page.click('.settings-row:has-text("Tono de llamada")');
    await page.click('.ctx-menu >> text=Suave');
    expect((await saved).postDataJSON()).toEqual({ ringtone: 'suave' });
    await expect.poll(async () => (await soundsOf(page)).length).toBe(before + 1);
    await page.waitForSelector('.settings-row:has-text("Tono de llamada") >> text=Suave');

    const chosen = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith('/me/sounds'));
    await page.click('.settings-row:has-text("Sonido predeterminado")');
    await page.click('.ctx-menu >> text=Campana');
    expect((await chosen).postDataJSON()).toEqual({ messageSound: 'campana' });
    await expect.poll(async () => (await soundsOf(page)).length).toBe(before + 2);
    await page.context().close();
  });

  it('tags this device and reloads the list after signing out another session', async () => {
    await signInElsewhere();
    const page = await settingsPage();
    const rows = page.locator('.sessions [data-session]');
    await expect.poll(() => rows.count()).toBe(2);
    const mine = rows.filter({ hasText: 'Este dispositivo' });
    expect(await mine.count()).toBe(1);
    expect(await mine.locator('button').count()).toBe(0);
    const other = rows.filter({ hasText: 'Portátil de Ana' });
    expect(await other.textContent()).toContain('Windows');
    const listed = page.waitForResponse((r) => r.request().method() === 'GET' && r.url().endsWith('/api/v1/sessions'));
    await other.locator('button:text-is("Cerrar")').click();
    await listed;
    await expect.poll(() => rows.count()).toBe(1);
    expect(await rows.first().textContent()).toContain('Este dispositivo');
    await page.context().close();
  });

  it('builds the invitation link and the connector address on the service origin', async () => {
    const page = await settingsPage();
    await page.fill('.invite-colleague input[type="email"]', 'nueva@andes.test');
    const answer = page.waitForResponse((r) => r.request().method() === 'POST' && r.url().endsWith(`/organizations/${ORG_ANDES}/invitations`));
    await page.click('.invite-colleague button[type="submit"]');
    const { token } = (await (await answer).json()) as { token: string };
    expect(await page.inputValue('[data-invite-link]')).toBe(`${serviceUrl()}/signup?org=${encodeURIComponent(token)}`);
    expect(await page.textContent('.invite-sent')).toContain('Le enviamos la invitación a nueva@andes.test.');
    expect(await page.inputValue('.invite-colleague input[type="email"]')).toBe('');
    await page.waitForSelector('.pending-invitations li:has-text("nueva@andes.test")');
    expect(await page.textContent('[data-mcp-url]')).toBe(`${serviceUrl()}/api/mcp`);
    await page.context().close();
  });
});
