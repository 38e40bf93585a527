// Shared steps of the calendar's browser tests: a signed-in page in a chosen zone and clock, the
// events the double holds, and the composer's "+" menu.
import type { Browser, Page } from 'playwright-core';
import { ANA, control, serviceUrl } from './frame-support';
import { ids, layoutPage } from './layout-support';

export { ids };

export interface ZonedPage {
  timezoneId?: string;
  /** The page's clock starts here and flows. */
  time?: Date;
  who?: { email: string; password: string };
}

/** A signed-in page left on "/", in the given zone and clock. */
export async function calendarPage(browser: Browser, options: ZonedPage = {}): Promise<Page> {
  return layoutPage(browser, {
    ...(options.timezoneId ? { timezoneId: options.timezoneId } : {}),
    who: options.who,
    prepare: async (context) => {
      if (options.time) await context.clock.install({ time: options.time });
    },
  });
}

/** Moves inside the client without reloading it. */
export const go = (page: Page, path: string) =>
  page.evaluate((p) => {
    history.pushState(null, '', p);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);

/** The service's REST as one person (Ana unless told), from the test itself. */
export async function api(method: string, path: string, body?: unknown, who = ANA): Promise<unknown> {
  const login = await fetch(`${serviceUrl()}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ ...who, device: { deviceId: 'calendar-tests', platform: 'agent' } }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const answer = await fetch(`${serviceUrl()}/api/v1${path}`, {
    method,
    headers: { authorization: `Bearer ${accessToken}`, ...(body === undefined ? {} : { 'content-type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${method} ${path}: ${answer.status} ${await answer.text()}`);
  return answer.json();
}

export const addEvent = async (conversationId: string, body: Record<string, unknown>) =>
  (await api('POST', `/conversations/${conversationId}/events`, { description: null, location: null, timezone: 'America/Bogota', inviteeIds: [ids.ana, ids.bruno], ...body })) as { id: string };

/** Changes an event as another device would; members hear calendar.updated. */
export const changeEvent = (id: string, fields: Record<string, unknown>) => control(`/__test/events/${id}`, fields, 'PATCH');

export const connectMeeting = (provider: string, status = 'active', email = 'ana@andes.test') =>
  control('/__test/meetings/connection', { email, provider, status });

export async function plusMenu(page: Page, item: string): Promise<void> {
  await page.locator('button[aria-label="Adjuntar y crear"]').click();
  await page.getByRole('menuitem', { name: item }).click();
}

export const dialog = (page: Page) => page.locator('.modal').last();
export const toasts = (page: Page) => page.locator('.toast > span').allTextContents();
export { serviceUrl };
