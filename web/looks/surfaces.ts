// Every screen of the client and every dialog, menu, panel and popover a user opens from one, as the
// looks check visits them against the demo: a new screen or surface is one more row here.
import type { Page } from 'playwright-core';
import { ANA } from '../e2e/frame-support';
import { gotoHarness } from '../e2e/support/harness';
import { sessionStarted } from '../e2e/support/mediaScript';
import { login } from '../e2e/support/session';

const WA_ACCOUNT = 'wa-ana-personal';
const WA_CHAT = encodeURIComponent('573001112233@s.whatsapp.net');
const chat = (n: number) => `/c/0d000000-0000-4000-8000-0000000001${String(n).padStart(2, '0')}`;

export interface Surface {
  /** How the screenshot and a fault are named. */
  name: string;
  /** Where the page opens, signed in as Ana, in a fresh context. */
  path: string;
  /** What shows once the screen has its data. */
  ready: string;
  /** What a user does to open the surface; a screen itself has no steps. */
  open?: (page: Page) => Promise<void>;
  /** What then shows. */
  opened?: string;
  /** Boxes the layout cuts on purpose: an ellipsis, a strip that scrolls sideways. */
  cut?: string[];
  /** English instead of Spanish. */
  english?: boolean;
  /** Opened by a visitor who is not signed in, as from a link someone sent: the page has no app frame. */
  visitor?: boolean;
}

const click = (selector: string) => (page: Page) => page.locator(`${selector}:visible`).first().click();
const clickText = (text: string | RegExp) => (page: Page) => page.getByRole('button', { name: text }).first().click();

/**
 * A video call in progress in a group chat. No media service answers the demo, so the call screens
 * run on the store harness's page with the scripted media session of the call browser tests.
 */
async function liveCall(page: Page) {
  await gotoHarness(page, new URL(page.url()).origin, { media: 'scripted' });
  await login(page, ANA.email);
  await page.evaluate(() => window.harness!.mountCallScreens());
  await page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'video'), chat(11).slice(3));
  await sessionStarted(page);
  // The camera's first frames give the dock its height.
  await page.waitForFunction(() => [...document.querySelectorAll('.call-dock video')].every((v) => (v as HTMLVideoElement).readyState >= 2));
}

export const SURFACES: Surface[] = [
  { name: 'today', path: '/', ready: '.main h1' },
  { name: 'assistant', path: '/', ready: '.qx-bubble-btn', open: click('.qx-bubble-btn') },
  { name: 'today-en', path: '/', ready: '.main h1', english: true },
  { name: 'groups', path: '/grupos', ready: '.chat-sidebar .side-scroll' },
  { name: 'directs', path: '/dms', ready: '.chat-sidebar .side-scroll' },
  { name: 'group-chat', path: chat(11), ready: '.composer' },
  { name: 'group-chat-assistant', path: chat(11), ready: '.composer', open: click('.qx-side-toggle'), opened: '.qx-side' },
  { name: 'direct-chat', path: chat(1), ready: '.composer' },
  { name: 'multi-chat', path: chat(18), ready: '.composer' },
  { name: 'tasks', path: '/asuntos', ready: '.main h1' },
  { name: 'tasks-cards', path: '/asuntos', ready: '.issue-row', open: clickText('Tarjetas') },
  { name: 'tasks-board', path: '/asuntos', ready: '.issue-row', open: async (page) => {
    await clickText('Tablero')(page);
    await page.locator('.issues-columns').scrollIntoViewIfNeeded();
  } },
  { name: 'tasks-table', path: '/asuntos', ready: '.issue-row', open: clickText('Tabla'), opened: 'table' },
  { name: 'tasks-columns', path: '/asuntos', ready: '.issue-row', open: clickText('Columnas y tickets'), opened: '.modal' },
  { name: 'trace', path: '/trazo', ready: '.main h1' },
  { name: 'agenda', path: '/agenda', ready: '.cal-box' },
  { name: 'agenda-scrolled', path: '/agenda', ready: '.cal-box', open: (page) => page.locator('.cal-box').last().scrollIntoViewIfNeeded() },
  // The week scrolled down inside its grid: the day names stay over the hours passing under them.
  { name: 'agenda-week-scrolled', path: '/agenda', ready: '.cal-box', open: async (page) => {
    await clickText('Semana')(page);
    const day = (await page.locator('.cal-day').first().boundingBox())!;
    await page.mouse.move(day.x + day.width / 2, day.y + 40);
    await page.mouse.wheel(0, 360);
    await page.waitForFunction(() => {
      for (let up = document.querySelector('.cal-grid'); up; up = up.parentElement) if (up.scrollTop > 0) return true;
      return false;
    });
  } },
  { name: 'agenda-event', path: '/agenda', ready: '.cal-box', open: click('.cal-box'), opened: '.event-comments' },
  { name: 'calls', path: '/llamadas', ready: '.main h1' },
  { name: 'mail', path: '/correo', ready: '.mail-row-open' },
  { name: 'mail-preview', path: '/correo', ready: '.mail-row-open', open: click('.mail-row-open'), opened: '.mail-preview' },
  { name: 'whatsapp', path: '/whatsapp', ready: '.wa-chat-open' },
  { name: 'whatsapp-chat', path: `/whatsapp/${WA_ACCOUNT}/${WA_CHAT}`, ready: '.wa-chat-body' },
  // A WhatsApp chat opened from the sidebar after the WhatsApp screen, so that both screens' styles are in the page.
  { name: 'whatsapp-chat-side', path: '/whatsapp', ready: '.wa-chat-open', open: async (page) => {
    await page.locator('.chat-sidebar a', { hasText: 'WhatsApp · Ana personal' }).first().click();
    await page.locator('.wa-chat-body .qx-side-toggle:visible').first().click();
  }, opened: '.qx-side' },
  { name: 'notes', path: '/notas', ready: '.main h1' },
  { name: 'files', path: '/archivos', ready: '.main h1' },
  { name: 'people', path: '/participantes', ready: '.main h1' },
  { name: 'agents', path: '/agentes', ready: '.main h1' },
  { name: 'alerts', path: '/alertas', ready: '.main h1' },
  { name: 'community', path: '/comunidad', ready: '.main' },
  { name: 'organize', path: '/organizar', ready: '.main h1' },
  { name: 'saved', path: '/ver-despues', ready: '.main h1' },
  { name: 'scheduled', path: '/programados', ready: '.main h1' },
  { name: 'signed', path: '/firmas', ready: '.main h1' },
  { name: 'settings', path: '/ajustes', ready: '.main h1' },
  { name: 'spaces', path: '/espacios', ready: '.main' },
  { name: 'workspace', path: '/w/0c000000-0000-4000-8000-000000000001', ready: '.workspace h1' },
  // The public pages, as a visitor opens them from a link.
  { name: 'booking-page', path: '/cita/visita-andes', ready: '.bk-title', visitor: true },
  { name: 'file-link', path: '/archivo/acta-recepcion-empaques-demo', ready: '.flink-card', visitor: true },
  { name: 'grid', path: '/cuadricula', ready: '.main' },
  // Last: the call stays open in the demo, and every screen after it would show it going on elsewhere.
  { name: 'call-dock', path: '/llamadas', ready: '.main h1', open: liveCall, opened: '.call-dock .call-elapsed' },
];

