// The guest call page in Chromium with fake media devices: a member makes the call's guest link in
// one context, a guest without an account opens it in another; the scripted media session plays the
// media service.
import type { BrowserContext, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { double } from './support/double';
import { withFakeMediaBrowser } from './support/fakeMedia';
import { fixture, signInClean } from './support/features';
import { gotoHarness, openHarness } from './support/harness';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);

const browser = withFakeMediaBrowser(() => service.reset());

/** Ana makes a guest link of the seeded live call (an audio call); answers its token. */
async function guestLink(): Promise<{ token: string; revoke: () => Promise<unknown>; member: BrowserContext }> {
  const { context, page } = await openHarness(browser(), serviceUrl);
  await signInClean(page, serviceUrl);
  const url = await page.evaluate((call) => window.clientStore!.createCallLink(call).then((a) => a.url), fixture.callOps);
  return { token: url.split('/').pop()!, revoke: () => page.evaluate((call) => window.clientStore!.revokeCallLinks(call), fixture.callOps), member: context };
}

/** The guest's page, in a context of its own that speaks Spanish. */
async function guestPage(target: { token?: string; room?: string }): Promise<Page> {
  const context = await browser().newContext({ locale: 'es-CO' });
  const { page } = await openHarness(browser(), serviceUrl, { query: { media: 'scripted' }, context });
  await mountGuest(page, target);
  return page;
}

async function mountGuest(page: Page, target: { token?: string; room?: string }): Promise<void> {
  await page.evaluate((t) => window.harness!.mountGuestCall(t), target);
}

/** The engine has connected the scripted session, so its reports reach the call. */
const sessionObserved = (page: Page) => page.waitForFunction(() => Boolean(window.harness!.mediaScript.last?.observer));

const card = (page: Page) => page.locator('.guest-card');
const guestRequests = async () => (await service.requests('/api/v1/')).filter((r) => /\/(call-links|call-guests|rooms)\//.test(r.url));

describe('the guest call page', () => {
  it.each([
    { name: 'a revoked link (410)', revoked: true },
    { name: 'an unknown link (404)', revoked: false },
  ])('shows that $name no longer works', async ({ revoked }) => {
    const { token, revoke, member } = await guestLink();
    if (revoked) await revoke();
    const page = await guestPage({ token: revoked ? token : 'guest-nada' });
    await expect.poll(() => card(page).textContent()).toContain('Este enlace ya no sirve. Pide uno nuevo a quien te invitó.');
    const [info] = await guestRequests();
    expect(info.status).toBe(revoked ? 410 : 404);
    await page.context().close();
    await member.close();
  });

  it('joins an audio call on Enter without camera, says so on hanging up, and keeps the name after a reload', async () => {
    const { token, member } = await guestLink();
    const page = await guestPage({ token });
    await expect.poll(() => card(page).textContent()).toContain('Te invita Bruno Salazar · Andes Logística');
    const name = page.getByPlaceholder('Tu nombre');
    await name.fill('Eva Núñez');
    await name.press('Enter');
    await page.locator('.guest-stage').waitFor();
    expect(await page.evaluate(async () => (await window.harness!.callEngine()).currentCall()?.camera)).toBe(false);
    await sessionObserved(page);
    await page.evaluate(() => window.harness!.mediaScript.last!.observer!.started());
    await expect.poll(() => page.locator('.guest-status').textContent()).toBe('👥 2');
    await page.getByRole('button', { name: 'Colgar' }).click();
    await expect.poll(() => card(page).textContent()).toContain('Saliste de la llamada.');
    expect(await card(page).textContent()).not.toContain('La llamada terminó.');
    await gotoHarness(page, serviceUrl, { media: 'scripted' });
    await mountGuest(page, { token });
    await expect.poll(() => page.getByPlaceholder('Tu nombre').inputValue()).toBe('Eva Núñez');
    // None of the guest's requests carried a session.
    const requests = await guestRequests();
    expect(requests.map((r) => `${r.method} ${r.url.replace(/\/[^/]+\/(join|leave|heartbeat)$/, '/:id/$1').replace(token, ':token')}`)).toEqual([
      'GET /api/v1/call-links/:token',
      'POST /api/v1/call-links/:id/join',
      'POST /api/v1/call-guests/:id/leave',
      'GET /api/v1/call-links/:token',
    ]);
    for (const request of requests) {
      expect(request.headers['x-brondix-client']).toBe('web');
      expect(request.headers).not.toHaveProperty('authorization');
      expect(request.headers).not.toHaveProperty('cookie');
    }
    await page.context().close();
    await member.close();
  });

  it('says the call ended when it ends under the guest', async () => {
    const { token, member } = await guestLink();
    const page = await guestPage({ token });
    await page.getByPlaceholder('Tu nombre').fill('Eva');
    await page.getByRole('button', { name: /Entrar sin cámara/ }).click();
    await page.locator('.guest-stage').waitFor();
    await sessionObserved(page);
    await page.evaluate(() => window.harness!.mediaScript.last!.observer!.stopped());
    await expect.poll(() => card(page).textContent()).toContain('La llamada terminó.');
    expect(await card(page).textContent()).not.toContain('Saliste de la llamada.');
    await page.context().close();
    await member.close();
  });

  it('toasts a full call on joining and reads the link again', async () => {
    const { token, member } = await guestLink();
    const page = await guestPage({ token });
    await page.getByPlaceholder('Tu nombre').fill('Eva');
    // Ten guests already fill the call.
    for (let i = 0; i < 10; i++) {
      const join = await fetch(`${serviceUrl}/api/v1/call-links/${token}/join`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ name: `Invitado ${i}` }) });
      expect(join.status).toBe(200);
    }
    await service.clearRequests();
    await page.getByRole('button', { name: /Entrar con cámara/ }).click();
    await page.locator('.toast', { hasText: 'La llamada ya tiene el máximo de invitados' }).waitFor();
    await expect.poll(async () => (await guestRequests()).map((r) => r.method)).toEqual(['POST', 'GET']);
    await page.context().close();
    await member.close();
  });
});
