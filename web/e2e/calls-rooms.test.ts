// The instant room in Chromium with fake media devices, against the double: made, copied and entered
// through the real engine and the scripted media session; refused where calls cannot run.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { double } from './support/double';
import { withFakeMediaBrowser } from './support/fakeMedia';
import { fixture, signInClean } from './support/features';
import { openHarness } from './support/harness';
import { toastsSeen, watchToasts } from './support/toasts';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);

const browser = withFakeMediaBrowser(() => service.reset());

async function signedIn(initScript?: () => void): Promise<Page> {
  const context = await browser().newContext({ locale: 'es-CO' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const { page } = await openHarness(browser(), serviceUrl, { query: { media: 'scripted' }, context, initScript });
  await signInClean(page, serviceUrl);
  await page.evaluate(() => window.harness!.mountCallScreens());
  return page;
}

const startInstantRoom = (page: Page) => page.evaluate(async () => (await window.harness!.callScreens()).startInstantRoom());
const roomRequests = async () => (await service.requests('/api/v1/rooms')).map((r) => `${r.method} ${r.url.replace(/room-[^/]+/, ':id')}`);

describe('the instant room', () => {
  it('is made untitled, its address copied with a toast, and entered', async () => {
    const page = await signedIn();
    // The toast shows at the copy, before the room is entered, and entering can outlast it.
    await watchToasts(page);
    await startInstantRoom(page);
    await expect.poll(() => toastsSeen(page)).toEqual(['Enlace copiado']);
    expect(await roomRequests()).toEqual(['POST /api/v1/rooms', 'POST /api/v1/rooms/:id/enter']);
    const [made] = await service.requests('/api/v1/rooms');
    expect(made.body).toEqual({ title: '' });
    expect(await page.evaluate(() => navigator.clipboard.readText())).toMatch(new RegExp(`^${serviceUrl}/sala/[A-Z0-9-]+$`));
    expect(await page.evaluate(async () => (await window.harness!.callEngine()).currentCall()?.call.roomId)).toMatch(/^room-/);
    await page.context().close();
  });

  it('makes nothing during a live call', async () => {
    const page = await signedIn();
    await page.evaluate(async (conv) => (await window.harness!.callEngine()).startCall(conv, 'audio'), fixture.convOps);
    await startInstantRoom(page);
    await page.locator('.toast', { hasText: 'Ya estás en una llamada' }).waitFor();
    expect(await roomRequests()).toEqual([]);
    await page.context().close();
  });

  it('makes nothing where the web view has no WebRTC, and says calls do not work here', async () => {
    const page = await signedIn(() => {
      Object.defineProperty(window, 'RTCPeerConnection', { value: undefined, configurable: true });
    });
    await startInstantRoom(page);
    await page.locator('.toast', { hasText: 'Las llamadas no funcionan en esta versión de escritorio' }).waitFor();
    expect(await roomRequests()).toEqual([]);
    await page.context().close();
  });
});
