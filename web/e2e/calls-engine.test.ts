// The call engine in Chromium with fake media devices, against the double. A scripted media session
// plays the media service (none is reachable here); the last group runs the real SDK as far as it
// goes without one.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { double, type LoggedRequest } from './support/double';
import { fixture, signInClean } from './support/features';
import { gotoHarness, openHarness } from './support/harness';
import { chromiumOptions } from './support/chromium';
import { people } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const { convOps: OPS, convPuerto: PUERTO, callOps: CALL } = fixture;

const FAKE_UI = '--use-fake-ui-for-media-stream';
const FAKE_DEVICES = '--use-fake-device-for-media-stream';
// A chromium of the file's own: fake media devices are switches of the whole browser.
const launch = (...args: string[]) => chromium.launch({ ...chromiumOptions, args: [...(chromiumOptions.args ?? []), ...args] });

let browser: Browser;
beforeAll(async () => {
  browser = await launch(FAKE_UI, FAKE_DEVICES, '--auto-select-desktop-capture-source=Entire screen');
});
afterAll(async () => {
  await browser?.close();
});
beforeEach(async () => {
  await service.reset();
});

type Outcome = { ok: true } | { ok: false; code?: string };

/** Runs `callEngine[member](...args)` in the page. */
function engine(page: Page, member: string, ...args: unknown[]): Promise<Outcome> {
  return page.evaluate(
    async ({ member, args }) => {
      const calls = (await window.harness!.callEngine()) as unknown as Record<string, (...a: unknown[]) => unknown>;
      try {
        await calls[member](...args);
        return { ok: true as const };
      } catch (e) {
        return { ok: false as const, code: (e as { code?: string }).code };
      }
    },
    { member, args },
  );
}

/** The call's phases as the page's listeners saw them, from when this was called. */
async function watchPhases(page: Page): Promise<() => Promise<(string | null)[]>> {
  await page.evaluate(async () => {
    const calls = await window.harness!.callEngine();
    const seen: (string | null)[] = [];
    calls.subscribeCall((s) => seen.push(s?.phase ?? null));
    (window as unknown as { seenPhases: (string | null)[] }).seenPhases = seen;
  });
  return () => page.evaluate(() => (window as unknown as { seenPhases: (string | null)[] }).seenPhases);
}

const state = (page: Page) => page.evaluate(async () => (await window.harness!.callEngine()).currentCall());
const callRequests = async () => (await service.requests('/api/v1/')).filter((r) => /\/(call|calls|call-guests|call-links)\b/.test(r.url));
const line = (r: LoggedRequest) => `${r.method} ${r.url.replace('/api/v1', '')}`;

async function signedIn(query: Record<string, string> = { media: 'scripted' }, target = browser) {
  const { context, page } = await openHarness(target, serviceUrl, { query });
  await signInClean(page, serviceUrl);
  return { context, page };
}

describe('a call with the scripted media session', () => {
  it('connects, goes live, uses the real devices and ends once with every track stopped', async () => {
    const { context, page } = await signedIn();
    const phases = await watchPhases(page);
    expect(await engine(page, 'startCall', OPS, 'video')).toEqual({ ok: true });
    expect(await state(page)).toMatchObject({ phase: 'connecting', camera: true, tiles: [{ tileId: 1, local: true }] });
    await page.evaluate(() => window.harness!.mediaScript.last!.observer!.started());
    expect((await state(page))?.phase).toBe('live');

    const inputs = await page.evaluate(async () => (await window.harness!.callEngine()).listAudioInputs());
    expect(inputs).toHaveLength(3);
    expect(inputs.every((d) => d.label)).toBe(true);
    const outputs = await page.evaluate(async () => (await window.harness!.callEngine()).listAudioOutputs());
    expect(outputs).toHaveLength(3);
    expect(outputs.every((d) => d.label)).toBe(true);
    await engine(page, 'chooseAudioOutput', outputs[1].deviceId);
    expect(await page.evaluate(() => (window.harness!.mediaScript.last!.audioElement as HTMLAudioElement & { sinkId: string }).sinkId)).toBe(outputs[1].deviceId);
    expect((await state(page))?.audioOutput).toBe(outputs[1].deviceId);
    await engine(page, 'chooseAudioInput', inputs[2].deviceId);
    expect(await page.evaluate(() => window.harness!.mediaScript.last!.audio!.getAudioTracks()[0].getSettings().deviceId)).toBe(inputs[2].deviceId);

    const width = await page.evaluate(async () => {
      const video = document.createElement('video');
      video.muted = true;
      document.body.append(video);
      (await window.harness!.callEngine()).bindTile(1, video);
      await new Promise((done) => video.addEventListener('loadeddata', done, { once: true }));
      return video.videoWidth;
    });
    expect(width).toBeGreaterThan(0);
    await engine(page, 'toggleCamera');
    expect(await state(page)).toMatchObject({ camera: false, tiles: [] });
    expect(await page.evaluate(() => window.harness!.mediaScript.last!.video)).toBeNull();

    await engine(page, 'toggleMute');
    expect((await state(page))?.muted).toBe(true);
    expect(await engine(page, 'startScreenShare')).toEqual({ ok: true });
    expect(await page.evaluate(() => window.harness!.mediaScript.last!.screen!.getVideoTracks()[0].getSettings().frameRate)).toBe(15);

    await engine(page, 'hangUp');
    expect((await phases()).filter((p) => p === 'ended' || p === null)).toEqual([null, 'ended', null]);
    expect(await page.evaluate(() => window.harness!.mediaScript.last!.liveTracks())).toBe(0);
    const log = (await callRequests()).map(line);
    expect(log[0]).toBe(`POST /conversations/${OPS}/call`);
    expect(log.at(-1)).toMatch(/^POST \/calls\/[^/]+\/leave$/);
    await context.close();
  });

  it('starts once per conversation and leaves the first call before starting in another one', async () => {
    const { context, page } = await signedIn();
    await Promise.all([engine(page, 'startCall', OPS, 'audio'), engine(page, 'startCall', OPS, 'audio')]);
    await engine(page, 'startRoom', 'any-room');
    expect((await callRequests()).map(line)).toEqual([`POST /conversations/${OPS}/call`]);
    const first = (await state(page))!.call.id;
    await engine(page, 'startCall', PUERTO, 'audio');
    expect((await callRequests()).map(line).slice(1)).toEqual([`POST /calls/${first}/leave`, `POST /conversations/${PUERTO}/call`]);
    await engine(page, 'hangUp');
    await context.close();
  });

  it('passes my call here and drops the other device only once this page is live', async () => {
    const { context, page } = await signedIn();
    await engine(page, 'passHere', CALL, 'phone-1');
    expect((await callRequests()).map(line)).toEqual([`POST /calls/${CALL}/join`]);
    await page.evaluate(() => window.harness!.mediaScript.last!.observer!.started());
    await expect.poll(async () => (await callRequests()).at(-1)?.body).toEqual({ deviceKey: 'phone-1' });
    await engine(page, 'hangUp');
    await context.close();
  });

  it('ends when the heartbeat finds this device gone, heartbeating every 30 s', async () => {
    const { context, page } = await signedIn();
    await page.clock.install();
    await engine(page, 'startCall', OPS, 'audio');
    const callId = (await state(page))!.call.id;
    const phases = await watchPhases(page);
    await page.clock.runFor(29_000);
    expect((await callRequests()).filter((r) => r.url.endsWith('/heartbeat'))).toHaveLength(0);
    await service.script({ method: 'POST', path: `/api/v1/calls/${callId}/heartbeat`, status: 409, error: { code: 'not_in_call' } });
    await page.clock.runFor(1_000);
    await expect.poll(phases).toEqual(['connecting', 'ended', null]);
    expect((await phases()).filter((p) => p === 'ended')).toHaveLength(1);
    expect((await callRequests()).filter((r) => r.url.endsWith('/leave'))).toHaveLength(0);
    await context.close();
  });

  it('ends once, without a leave, when someone else ends the call for everyone', async () => {
    const { context, page } = await signedIn();
    await engine(page, 'startCall', OPS, 'audio');
    const callId = (await state(page))!.call.id;
    const phases = await watchPhases(page);
    const bruno = await openHarness(browser, serviceUrl);
    await signInClean(bruno.page, serviceUrl, people.bruno.email);
    await bruno.page.evaluate((id) => window.clientStore!.leaveCall(id, true), callId);
    await expect.poll(phases).toEqual(['connecting', 'ended', null]);
    expect((await callRequests()).filter((r) => r.url.endsWith('/leave'))).toHaveLength(0);
    await bruno.context.close();
    await context.close();
  });

  it('leaves the call before it reports a join answer without an attendee', async () => {
    const { context, page } = await signedIn();
    await service.script({ method: 'POST', path: `/api/v1/conversations/${OPS}/call`, status: 200, body: { call: { id: 'k-odd', conversationId: OPS, kind: 'audio' }, meeting: {}, attendee: {} } });
    const leftBefore = await page.evaluate(async (conversationId) => {
      const calls = await window.harness!.callEngine();
      try {
        await calls.startCall(conversationId, 'audio');
        return 'connected';
      } catch (e) {
        const log = await (await fetch('/__test/requests?path=/api/v1/calls/')).json();
        return `${(e as { code: string }).code} after ${log.requests.map((r: { url: string }) => r.url).join(',')}`;
      }
    }, OPS);
    expect(leftBefore).toBe('call_connect_failed after /api/v1/calls/k-odd/leave');
    await context.close();
  });

  it('leaves as a member when the page goes away', async () => {
    const { context, page } = await signedIn();
    await engine(page, 'startCall', OPS, 'audio');
    const callId = (await state(page))!.call.id;
    await page.goto('about:blank');
    await expect.poll(async () => (await callRequests()).map(line)).toContain(`POST /calls/${callId}/leave`);
    await context.close();
  });
});

describe('a guest', () => {
  it('heartbeats every 15 s and leaves with a plain keepalive request when the page goes away', async () => {
    const { context, page } = await signedIn();
    const link = await page.evaluate((call) => window.clientStore!.createCallLink(call), CALL);
    const token = link.url.split('/').pop()!;
    await service.clearRequests();
    await page.clock.install();
    expect(await engine(page, 'joinAsGuest', token, 'Eva', false)).toEqual({ ok: true });
    expect(await page.evaluate(async () => (await window.harness!.callEngine()).myGuestId())).toMatch(/^guest:/);
    await page.clock.runFor(15_000);
    await expect.poll(async () => (await callRequests()).filter((r) => r.url.endsWith('/heartbeat'))).toHaveLength(1);
    await page.goto('about:blank');
    await expect.poll(async () => (await callRequests()).filter((r) => r.url.endsWith('/leave'))).toHaveLength(1);
    const [join, , leave] = await callRequests();
    expect(leave.body).toEqual({ secret: expect.any(String) });
    expect((join.body as { name: string }).name).toBe('Eva');
    for (const request of [join, leave]) {
      expect(request.headers['x-brondix-client']).toBe('web');
      expect(request.headers).not.toHaveProperty('authorization');
      expect(request.headers).not.toHaveProperty('cookie');
    }
    await context.close();
  });
});

describe('microphone codes', () => {
  it.each([
    ['without the permission prompt answered', 'mic_denied', [FAKE_DEVICES]],
    ['without any device', 'mic_missing', [FAKE_UI]],
  ])('%s the start fails with %s and asks the service nothing', async (_name, code, args) => {
    const other = await launch(...args);
    try {
      const { page } = await signedIn({ media: 'scripted' }, other);
      expect(await engine(page, 'startCall', OPS, 'audio')).toEqual({ ok: false, code });
      expect(await callRequests()).toEqual([]);
    } finally {
      await other.close();
    }
  });

  it('connects a video call without a camera audio-only', async () => {
    const other = await launch(FAKE_UI, FAKE_DEVICES, '--use-fake-device-for-media-stream=device-count=0');
    try {
      const { page } = await signedIn({ media: 'scripted' }, other);
      expect(await engine(page, 'startCall', OPS, 'video')).toEqual({ ok: true });
      expect(await state(page)).toMatchObject({ phase: 'connecting', camera: false, error: 'no_camera' });
    } finally {
      await other.close();
    }
  });
});

describe('the real media SDK', () => {
  it('loads only with the first call, shows the local camera while connecting and stops every track on hang-up', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      const streams: MediaStream[] = [];
      const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await original(constraints);
        streams.push(stream);
        return stream;
      };
      (window as unknown as { openedStreams: MediaStream[] }).openedStreams = streams;
    });
    const page = await context.newPage();
    const scripts: string[] = [];
    page.on('request', (r) => scripts.push(r.url()));
    await gotoHarness(page, serviceUrl);
    await signInClean(page, serviceUrl);
    const sdkLoaded = () => scripts.some((url) => url.includes('chimeSession'));
    expect(sdkLoaded()).toBe(false);
    await page.evaluate(async () => (await window.harness!.callEngine()).currentCall());
    expect(sdkLoaded()).toBe(false);

    // Every state the engine publishes: without a media service the session never connects, and on a
    // busy machine it may give up before a poll would see the local camera.
    await page.evaluate(async () => {
      const seen: unknown[] = [];
      (window as unknown as { seenCalls: unknown[] }).seenCalls = seen;
      (await window.harness!.callEngine()).subscribeCall((live) =>
        seen.push(live && { phase: live.phase, camera: live.camera, tiles: live.tiles.map((t) => ({ local: t.local })) }),
      );
    });
    const outcome = await engine(page, 'startCall', OPS, 'video');
    const lastError = await page.evaluate(async () => (await window.harness!.callEngine()).lastError);
    expect({ ...outcome, lastError }).toEqual({ ok: true, lastError: null });
    expect(sdkLoaded()).toBe(true);
    // The media SDK's chunk and the fake camera take their time on a busy machine.
    const seen = () => page.evaluate(() => (window as unknown as { seenCalls: unknown[] }).seenCalls);
    await expect.poll(seen, { timeout: 30_000 }).toContainEqual({ phase: 'connecting', camera: true, tiles: [{ local: true }] });
    expect(await page.evaluate(async () => (await window.harness!.callEngine()).listAudioInputs())).toHaveLength(3);
    await engine(page, 'hangUp');
    expect(await state(page)).toBeNull();
    await expect
      .poll(() => page.evaluate(() => (window as unknown as { openedStreams: MediaStream[] }).openedStreams.flatMap((s) => s.getTracks()).filter((t) => t.readyState === 'live').length))
      .toBe(0);
    await context.close();
  });
});
