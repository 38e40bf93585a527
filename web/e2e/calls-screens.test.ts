// The call screens in Chromium with fake media devices, against the double: the engine runs the
// scripted media session, the double pushes the call events through its socket controls.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { call, double } from './support/double';
import { withFakeMediaBrowser } from './support/fakeMedia';
import { installStoppedClock } from './support/clock';
import { fixture, signInClean } from './support/features';
import { openHarness } from './support/harness';
import { scripted, sessionStarted } from './support/mediaScript';
import { people } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const { convOps: OPS, convPuerto: PUERTO, callOps: CALL } = fixture;

const browser = withFakeMediaBrowser(() => service.reset());

// An audio context that counts the tones started, so a test can tell the ringtone plays and stops.
function countTones() {
  const counted = { tones: 0 };
  class CountingAudioContext {
    state = 'running';
    currentTime = 0;
    destination = {};
    resume = () => Promise.resolve();
    createGain = () => ({ gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect() {}, disconnect() {} });
    createOscillator = () => ({
      frequency: { setValueAtTime() {} },
      connect() {},
      disconnect() {},
      start: () => (counted.tones += 1),
      stop() {},
    });
  }
  Object.defineProperty(window, 'AudioContext', { value: CountingAudioContext, configurable: true, writable: true });
  Object.assign(window, { counted });
}

async function screens(options: { width?: number; clock?: boolean; conversation?: string; saved?: { x: number; y: number }; shell?: boolean; tones?: boolean } = {}) {
  const context = await browser().newContext({ viewport: { width: options.width ?? 1400, height: 800 }, locale: 'es-CO' });
  if (options.tones) await context.addInitScript(countTones);
  const query: Record<string, string> = options.shell ? { media: 'scripted', shell: '1' } : { media: 'scripted' };
  const { page } = await openHarness(browser(), serviceUrl, { query, context });
  await signInClean(page, serviceUrl);
  if (options.saved) await page.evaluate((pos) => localStorage.setItem('tolmur:call-dock-pos', JSON.stringify(pos)), options.saved);
  if (options.clock) await installStoppedClock(page);
  await page.evaluate((id) => window.harness!.mountCallScreens(id ?? undefined), options.conversation ?? null);
  return { context, page };
}

const pushToAna = (event: Record<string, unknown>) => call(serviceUrl, 'POST', '/__test/socket/account-event', { userId: people.ana.id, event });
const callLines = async () => (await service.requests('/api/v1/calls')).map((r) => `${r.method} ${r.url.replace('/api/v1', '')}`);
const ringing = (kind: 'audio' | 'video', id = CALL) =>
  pushToAna({
    type: 'call.ringing',
    call: { id, conversationId: OPS, kind, startedBy: people.bruno.id, startedAt: new Date().toISOString(), endedAt: null, activeUserIds: [people.bruno.id] },
    callerName: 'Bruno',
    conversationTitle: 'Operaciones',
  });
const toasts = async (page: Page) => (await page.locator('.toast .grow').allTextContents()).filter(Boolean);
const alert = (page: Page) => page.locator('[role="alertdialog"]');

describe('the incoming call', () => {
  it('rings, reports it, and goes when another device answers, when declined there, and on "Ahora no"', async () => {
    const { context, page } = await screens();
    await ringing('video');
    await expect.poll(() => alert(page).count()).toBe(1);
    expect(await alert(page).getAttribute('aria-label')).toBe('Llamada entrante');
    expect(await alert(page).locator('button').evaluateAll((b) => b.map((x) => x.getAttribute('aria-label') ?? x.textContent))).toEqual([
      'Ahora no', 'Contestar sin cámara', 'Contestar con cámara',
    ]);
    await expect.poll(callLines).toContain(`POST /calls/${CALL}/ringing`);

    await pushToAna({ type: 'call.answered', callId: CALL, deviceKey: 'otherdev', label: 'PC' });
    await expect.poll(() => alert(page).count()).toBe(0);

    await ringing('audio');
    await expect.poll(() => alert(page).locator('button').allTextContents()).toEqual(['Ahora no', '📞', 'Contestar']);
    await pushToAna({ type: 'call.declined', callId: CALL });
    await expect.poll(() => alert(page).count()).toBe(0);

    await ringing('audio');
    await alert(page).getByRole('button', { name: 'Ahora no' }).click();
    await expect.poll(callLines).toContain(`POST /calls/${CALL}/decline`);
    expect(await alert(page).count()).toBe(0);
    await context.close();
  });

  it('plays the ringtone and blinks the caller in the title while it rings, and stops both once answered elsewhere', async () => {
    const { context, page } = await screens({ clock: true, tones: true });
    const tones = () => page.evaluate(() => (window as unknown as { counted: { tones: number } }).counted.tones);
    // A page nobody has touched yet plays nothing; the ringing comes after a first click.
    await page.mouse.click(5, 5);
    await ringing('audio');
    await expect.poll(() => alert(page).count()).toBe(1);
    expect(await page.title()).toBe('📞 Bruno te está llamando');
    const first = await tones();
    expect(first).toBeGreaterThan(0);
    // The title's resting text is the unread count and the name.
    const resting = /^(\(\d+\) )?tolmur$/;
    await page.clock.runFor(1_000);
    expect(await page.title()).toMatch(resting);
    await page.clock.runFor(1_000);
    expect(await page.title()).toBe('📞 Bruno te está llamando');
    await page.clock.runFor(2_500);
    expect(await tones()).toBeGreaterThan(first);

    await pushToAna({ type: 'call.answered', callId: CALL, deviceKey: 'otherdev', label: 'PC' });
    await expect.poll(() => alert(page).count()).toBe(0);
    const last = await tones();
    await page.clock.runFor(5_000);
    expect(await tones()).toBe(last);
    expect(await page.title()).toMatch(resting);
    await context.close();
  });

  it('goes 45 s after the last ringing, a second one restarting the wait', async () => {
    const { context, page } = await screens({ clock: true });
    await ringing('audio');
    await expect.poll(() => alert(page).count()).toBe(1);
    await page.clock.runFor(30_000);
    await ringing('audio', 'second-call');
    await expect.poll(callLines).toContain('POST /calls/second-call/ringing');
    await page.clock.runFor(44_000);
    expect(await alert(page).count()).toBe(1);
    await page.clock.runFor(1_500);
    expect(await alert(page).count()).toBe(0);
    await context.close();
  });
});

describe('in a conversation', () => {
  it('the banner names who is in the call, and joining without camera opens the dock in its place', async () => {
    const { context, page } = await screens({ conversation: OPS });
    const banner = page.locator('.call-banner');
    await expect.poll(() => banner.textContent()).toBe('📞 Llamada en curso · BrunoUnirme');
    await banner.getByRole('button', { name: 'Unirme' }).click();
    await expect.poll(() => page.locator('.call-dock').count()).toBe(1);
    expect(await banner.count()).toBe(0);
    expect(await page.evaluate(async () => (await window.harness!.callEngine()).currentCall()?.camera)).toBe(false);
    expect(await page.locator('.call-dock .call-title').textContent()).toBe('Operaciones');
    await page.locator('.call-dock').getByRole('button', { name: 'Colgar' }).click();
    await expect.poll(() => page.locator('.call-dock').count()).toBe(0);
    await context.close();
  });
});

describe('the dock', () => {
  async function inCall(width: number, saved?: { x: number; y: number }) {
    const opened = await screens({ width, saved });
    await opened.page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'video'), OPS);
    await sessionStarted(opened.page);
    await opened.page.waitForSelector('.call-dock video');
    // The camera's first frames give the dock its height; the head sits still only after them.
    await opened.page.waitForFunction(() => [...document.querySelectorAll('.call-dock video')].every((v) => (v as HTMLVideoElement).readyState >= 2));
    return opened;
  }
  const dockBox = (page: Page) => page.locator('.call-dock').evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { left: Math.round(r.left), top: Math.round(r.top), right: Math.round(window.innerWidth - r.right), bottom: Math.round(window.innerHeight - r.bottom) };
  });

  it.each([
    ['1400 px keeps a far-right position', 1400, 1400, (b: { right: number }) => expect(b.right).toBeGreaterThanOrEqual(8)],
    ['1000 px brings it back within 8 px', 1400, 1000, (b: { right: number }) => expect(b.right).toBe(8)],
    ['860 px leaves it in its corner', 1400, 860, (b: { right: number; bottom: number }) => expect(b).toMatchObject({ right: 18, bottom: 18 })],
  ])('after a drag to the far right at 1400 px, %s', async (_name, from, to, check) => {
    const { context, page } = await inCall(from);
    const head = page.locator('.call-head');
    const start = await head.boundingBox();
    await page.mouse.move(start!.x + 20, start!.y + 10);
    await page.mouse.down();
    await page.mouse.move(from - 10, start!.y + 10, { steps: 4 });
    await page.mouse.up();
    expect((await dockBox(page)).right).toBe(8);
    await page.setViewportSize({ width: to, height: 800 });
    await expect.poll(async () => {
      try {
        check(await dockBox(page));
        return true;
      } catch {
        return false;
      }
    }).toBe(true);
    await context.close();
  });

  it('does not move for 3 px, and a double click returns it to the corner and forgets it', async () => {
    const { context, page } = await inCall(1400, { x: 100, y: 100 });
    expect(await dockBox(page)).toMatchObject({ left: 100, top: 100 });
    const head = await page.locator('.call-elapsed').boundingBox();
    await page.mouse.move(head!.x + 2, head!.y + 2);
    await page.mouse.down();
    await page.mouse.move(head!.x + 5, head!.y + 2);
    await page.mouse.up();
    expect(await dockBox(page)).toMatchObject({ left: 100, top: 100 });
    await page.locator('.call-elapsed').dblclick();
    expect(await dockBox(page)).toMatchObject({ right: 18, bottom: 18 });
    expect(await page.evaluate(() => localStorage.getItem('tolmur:call-dock-pos'))).toBeNull();
    await context.close();
  });

  it('full screen holds the toasts, Escape leaves it; minimized keeps only the controls', async () => {
    const { context, page } = await inCall(1400);
    await page.locator('.call-dock').getByRole('button', { name: 'Pantalla completa' }).click();
    await page.locator('.call-dock').getByRole('button', { name: 'Enlace para invitados' }).click();
    await expect.poll(() => page.locator('.call-dock .toast').count()).toBe(1);
    expect(await page.locator('.call-dock .modal').count()).toBe(1);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.call-dock.is-full').count()).toBe(0);
    await page.locator('.call-dock').getByRole('button', { name: 'Minimizar' }).click();
    expect(await page.locator('.call-dock .call-people, .call-dock .call-grid').count()).toBe(0);
    expect(await page.locator('.call-dock').getByRole('button', { name: 'Colgar' }).count()).toBe(1);
    await context.close();
  });
});

describe('the panel and its dialogs', () => {
  async function inAudioCall() {
    const opened = await screens();
    await opened.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // A flowing fake clock: the panel's refresh timers then move when the test runs time forward.
    await opened.page.clock.install();
    await opened.page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'audio'), PUERTO);
    await sessionStarted(opened.page);
    await opened.page.waitForSelector('.call-dock .call-people');
    return opened;
  }

  it('says who it calls, badges my muted microphone, and rings an invitee again once unanswered after 45 s', async () => {
    const { context, page } = await inAudioCall();
    expect(await page.locator('.call-waiting').textContent()).toBe('Llamando…');
    const mine = page.locator(`.call-people [data-participant="${people.ana.id}"]`);
    expect(await mine.locator('.call-badge').count()).toBe(0);
    await page.locator('.call-dock').getByRole('button', { name: 'Silenciar' }).click();
    await expect.poll(() => mine.textContent()).toMatch(/Tú🔇$/);

    await page.locator('.call-dock').getByRole('button', { name: '＋ Agregar' }).click();
    const dialog = page.locator('.modal');
    const offered = await dialog.locator('label').allTextContents();
    expect(offered.length).toBeGreaterThan(0);
    expect(offered.some((name) => /Ana/.test(name))).toBe(false);
    await dialog.locator('input[type="checkbox"]').first().check();
    await dialog.getByRole('button', { name: '📞 Llamar a 1' }).click();
    await expect.poll(() => toasts(page)).toContain('Llamando a 1');
    const callId = await page.evaluate(async () => (await window.harness!.callEngine()).currentCall()!.call.id);
    await expect.poll(callLines).toContain(`POST /calls/${callId}/invite`);
    await expect.poll(() => page.locator('.call-invited').textContent()).toContain('Llamando…');
    await page.clock.fastForward(50_000);
    await expect.poll(() => page.locator('.call-invited').textContent()).toContain('No contestó');
    await service.clearRequests();
    await page.locator('.call-invited').getByRole('button', { name: 'Volver a llamar' }).click();
    await expect.poll(async () => (await callLines()).filter((l) => l.endsWith('/invite')).length).toBe(1);
    await context.close();
  });

  it('puts the guest link on the clipboard at once, and "Quitar enlace" revokes it', async () => {
    const { context, page } = await inAudioCall();
    await page.locator('.call-dock').getByRole('button', { name: 'Enlace para invitados' }).click();
    const field = page.locator('.modal input.call-link');
    await expect.poll(() => field.inputValue()).toMatch(/^http:\/\/.+\/llamada\/\S+$/);
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(await field.inputValue());
    await page.locator('.modal').getByRole('button', { name: 'Quitar enlace' }).click();
    await expect.poll(() => toasts(page)).toContain('El enlace ya no sirve');
    expect((await callLines()).some((l) => l.startsWith('DELETE') && l.endsWith('/link'))).toBe(true);
    expect(await page.locator('.modal').count()).toBe(0);
    await context.close();
  });

  it('the audio menu marks the chosen devices, and says so when the browser cannot choose the output', async () => {
    const { context, page } = await inAudioCall();
    const open = async () => {
      // A poll that reads again finds the last menu still open over the button.
      if (await page.locator('.ctx-menu').count()) {
        await page.keyboard.press('Escape');
        await page.locator('.ctx-menu').waitFor({ state: 'detached' });
      }
      await page.locator('.call-dock').getByRole('button', { name: 'Audio' }).click();
      await page.waitForSelector('.ctx-menu');
      return page.locator('.ctx-menu .ctx-item').allTextContents();
    };
    // Chromium's fake devices: a default and two more of each kind.
    const items = await open();
    expect(items[0]).toBe('Salida de audio');
    const split = items.indexOf('Micrófono');
    const speakers = items.slice(1, split).filter(Boolean);
    const mics = items.slice(split + 1);
    expect([speakers.length, mics.length]).toEqual([3, 3]);
    expect([speakers.filter((t) => t.startsWith('✓ ')).length, mics.filter((t) => t.startsWith('✓ ')).length]).toEqual([1, 1]);
    const other = mics.find((t) => !t.startsWith('✓ '))!;
    await page.locator('.ctx-menu .ctx-item', { hasText: other }).click();
    await expect.poll(async () => (await open()).filter((t) => t.startsWith('✓ ')).includes(`✓ ${other}`)).toBe(true);
    await page.keyboard.press('Escape');
    await page.evaluate(() => delete (HTMLMediaElement.prototype as { setSinkId?: unknown }).setSinkId);
    expect((await open()).slice(0, 2)).toEqual(['Salida de audio', 'Este navegador no deja elegir la salida de audio']);
    await context.close();
    // A call started and its device lists read four times: room for a crowded machine.
  }, 120_000);
});

describe('a remote person in the panel', () => {
  it('shows their camera in a video element of their cell, badges their microphone and camera, and rings who speaks', async () => {
    const { context, page } = await screens();
    const bruno = people.bruno.id;
    await page.evaluate(async (id) => (await window.harness!.callEngine()).joinCall(id, true), CALL);
    await sessionStarted(page);
    const cell = page.locator(`.call-dock .call-grid [data-participant="${bruno}"]`);
    await cell.waitFor();
    // Before his camera arrives: his avatar, the camera-off badge.
    expect(await cell.locator('video').count()).toBe(0);
    expect(await cell.locator('.call-badge').allTextContents()).toEqual(['📷̸']);

    await scripted(
      page,
      `const s = script.last;
       s.observer.presence('att-bruno', true, '${bruno}#2');
       s.tile({ tileId: 7, localTile: false, isContent: false, boundAttendeeId: 'att-bruno', boundExternalUserId: '${bruno}#2', active: true });`,
    );
    await expect.poll(() => cell.locator('video').count()).toBe(1);
    // The engine got the very element the cell shows, to play his stream in: bound once the cell drew it.
    await expect.poll(() => page.evaluate(() => window.harness!.mediaScript.last!.elements.get(7)?.closest('[data-participant]')?.getAttribute('data-participant'))).toBe(bruno);
    expect(await cell.locator('.call-badge').count()).toBe(0);

    await scripted(page, `script.last.volume.get('att-bruno')(true)`);
    await expect.poll(() => cell.locator('.call-badge').allTextContents()).toEqual(['🔇']);
    await scripted(page, `script.last.observer.activeSpeakers(['att-bruno'])`);
    await expect.poll(() => cell.getAttribute('class')).toContain('is-speaking');
    await scripted(page, `script.last.observer.activeSpeakers([])`);
    await expect.poll(() => cell.getAttribute('class')).not.toContain('is-speaking');

    await scripted(page, `const s = script.last; s.observer.tileRemoved(7); s.observer.presence('att-bruno', false, null);`);
    await expect.poll(() => cell.locator('video').count()).toBe(0);
    await context.close();
  });
});

describe('another device', () => {
  it('offers to move the call from the PC here, and hides once this page is in it', async () => {
    const { context, page } = await screens();
    await page.evaluate((id) => {
      const store = window.clientStore!;
      const call = store.getState().calls[Object.keys(store.getState().calls).find((k) => store.getState().calls[k]?.id === id)!]!;
      store.putCall({ ...call, myDevices: [{ deviceKey: 'pc1', platform: 'windows', label: 'Equipo' }] });
    }, CALL);
    const bar = page.locator('.other-device-bar');
    await expect.poll(() => bar.locator('span').textContent()).toBe('📞 En llamada en tu PC · Operaciones');
    await bar.getByRole('button', { name: 'Pasar aquí' }).click();
    await expect.poll(callLines).toContain(`POST /calls/${CALL}/join`);
    // The media session comes a few steps after the join's answer.
    await sessionStarted(page);
    await expect.poll(() => bar.count()).toBe(0);
    await context.close();
  });
});

describe('the floating window', () => {
  it('inside the desktop shell is the mini window: asked for when the main window goes to the tray, left when the call ends', async () => {
    const { context, page } = await screens({ shell: true });
    await page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'audio'), PUERTO);
    await sessionStarted(page);
    await page.evaluate(() => window.dispatchEvent(new Event('tolmur:call-mini')));
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('call-mini'))).toBe(true);
    const onTop = () => page.evaluate(() => window.harness!.shell!.calls.filter((c) => c.cmd.endsWith('set_always_on_top')).map((c) => c.args.value));
    expect(await onTop()).toEqual([true]);
    // The dock's screens load with the first call: on a busy machine that can take a while.
    await expect.poll(() => page.locator('.call-dock.is-mini').count(), { timeout: 30_000 }).toBe(1);
    expect(await page.locator('.call-dock').getByRole('button', { name: 'Pantalla completa' }).count()).toBe(0);
    expect(await page.locator('.call-dock').getByRole('button', { name: 'Minimizar' }).count()).toBe(0);
    await page.locator('.call-dock').getByRole('button', { name: 'Colgar' }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('call-mini'))).toBe(false);
    expect(await onTop()).toEqual([true, false]);
    await context.close();
  });

  it('opens the document picture-in-picture window with the panel, the page styles, class and theme; closing it returns the call', async () => {
    const { context, page } = await screens();
    await page.evaluate(() => {
      document.documentElement.classList.add('theme-x');
      document.documentElement.dataset.theme = 'dark';
    });
    await page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'audio'), PUERTO);
    await sessionStarted(page);
    await page.locator('.call-dock').getByRole('button', { name: 'Ventana flotante' }).click();
    await expect.poll(() => page.locator('.call-dock .call-status').textContent()).toBe('⧉ La llamada está en la ventana flotante Traer aquí');
    const inPip = await page.evaluate(() => {
      const w = (window as unknown as { documentPictureInPicture: { window: Window | null } }).documentPictureInPicture.window!;
      const root = w.document.documentElement;
      return {
        panel: w.document.querySelectorAll('.call-panel .call-controls').length,
        sheets: w.document.styleSheets.length > 0,
        classes: root.className.includes('theme-x'),
        theme: root.dataset.theme,
        body: w.document.body.className,
        title: w.document.title,
      };
    });
    expect(inPip).toEqual({ panel: 1, sheets: true, classes: true, theme: 'dark', body: 'call-pip-body', title: 'tolmur' });
    await page.evaluate(() => (window as unknown as { documentPictureInPicture: { window: Window } }).documentPictureInPicture.window.close());
    await expect.poll(() => page.locator('.call-dock .call-panel').count()).toBe(1);
    expect(await page.locator('.call-dock .call-status').count()).toBe(0);
    await context.close();
  });

  it('without document picture-in-picture plays the drawn video, ringing the speaker, and closes with the call', async () => {
    const { context, page } = await screens();
    await page.evaluate(() => delete (window as { documentPictureInPicture?: unknown }).documentPictureInPicture);
    await page.evaluate(async (id) => (await window.harness!.callEngine()).startCall(id, 'audio'), PUERTO);
    await sessionStarted(page);
    const me = people.ana.id;
    await page.locator('.call-dock').getByRole('button', { name: 'Ventana flotante' }).click();
    await expect.poll(() => page.evaluate(() => document.pictureInPictureElement?.className ?? null)).toBe('call-pip-canvas');
    const pixel = (x: number, y: number) =>
      page.evaluate(([px, py]) => {
        const video = document.querySelector<HTMLVideoElement>('video.call-pip-canvas')!;
        const canvas = document.createElement('canvas');
        canvas.width = 640;
        canvas.height = 360;
        const ctx = canvas.getContext('2d')!;
        ctx.drawImage(video, 0, 0);
        const [r, g, b] = ctx.getImageData(px, py, 1, 1).data;
        return `#${[r, g, b].map((n) => n.toString(16).padStart(2, '0')).join('')}`;
      }, [x, y]);
    expect(await pixel(5, 5)).toBe('#151412');
    // One person: the circle's centre is the middle; its ring lies between radius 44 and 50.
    await scripted(page, `const s = script.last; s.observer.presence('att-me', true, '${me}#1'); s.observer.activeSpeakers(['att-me']);`);
    await expect.poll(() => pixel(320 + 47, 180)).toBe('#3fbf6a');
    await page.locator('.call-dock').getByRole('button', { name: 'Colgar' }).click();
    await expect.poll(() => page.evaluate(() => document.querySelector('video.call-pip-canvas') === null && !document.pictureInPictureElement)).toBe(true);
    await context.close();
  });
});
