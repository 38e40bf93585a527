// Spies for what headless Chromium cannot show or play: system notifications and Web Audio, and a
// switch for the page's visibility. Installed with addInitScript before the page loads.
import type { Browser, Page } from 'playwright-core';
import { serviceUrl } from './frame-support';
import { layoutPage, type PageOptions } from './layout-support';

export interface SpiedNotification {
  title: string;
  body: string;
  tag: string;
  requireInteraction: boolean;
}

export interface SpiedSound {
  /** The page clock's time when the sound started. */
  at: number;
  frequencies: number[];
}

interface SpyWindow {
  spied: { notifications: SpiedNotification[]; sounds: SpiedSound[]; clicks: Array<() => void>; permissionAsks: number };
  setHidden(hidden: boolean): void;
}

function installSpies(permission: NotificationPermission) {
  const spied: SpyWindow['spied'] = { notifications: [], sounds: [], clicks: [], permissionAsks: 0 };
  let hidden = false;
  class SpyNotification {
    static permission: NotificationPermission = permission;
    static requestPermission() {
      spied.permissionAsks += 1;
      return Promise.resolve(SpyNotification.permission);
    }
    onclick: (() => void) | null = null;
    constructor(title: string, options: NotificationOptions = {}) {
      spied.notifications.push({
        title,
        body: options.body ?? '',
        tag: options.tag ?? '',
        requireInteraction: options.requireInteraction === true,
      });
      spied.clicks.push(() => this.onclick?.());
    }
    close() {}
  }
  class SpyAudioContext {
    state: AudioContextState = 'suspended';
    currentTime = 0;
    destination = {};
    private sound: SpiedSound | null = null;
    resume() {
      this.state = 'running';
      return Promise.resolve();
    }
    createGain() {
      const param = { setValueAtTime() {}, exponentialRampToValueAtTime() {} };
      return { gain: param, connect() {}, disconnect() {} };
    }
    createOscillator() {
      let frequency = 0;
      return {
        type: 'sine',
        frequency: { setValueAtTime: (f: number) => (frequency = f) },
        connect() {},
        disconnect() {},
        onended: null,
        start: () => {
          // The tones of one sound start in one synchronous run.
          if (!this.sound) {
            const sound: SpiedSound = { at: Date.now(), frequencies: [] };
            this.sound = sound;
            spied.sounds.push(sound);
            queueMicrotask(() => (this.sound = null));
          }
          this.sound.frequencies.push(Math.round(frequency * 10) / 10);
        },
        stop() {},
      };
    }
  }
  Object.defineProperty(window, 'Notification', { value: SpyNotification, configurable: true, writable: true });
  Object.defineProperty(window, 'AudioContext', { value: SpyAudioContext, configurable: true, writable: true });
  Object.defineProperty(Document.prototype, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
  Object.assign(window, {
    spied,
    setHidden(next: boolean) {
      hidden = next;
      document.dispatchEvent(new Event('visibilitychange'));
    },
  });
}

export interface NoticePageOptions extends PageOptions {
  permission?: NotificationPermission;
}

/** A signed-in page on "/" with the spies in place, once the socket channel said it is ready. */
export async function noticePage(browser: Browser, options: NoticePageOptions = {}): Promise<Page> {
  let ready: () => void = () => undefined;
  const channelReady = new Promise<void>((resolve) => (ready = resolve));
  const page = await layoutPage(browser, {
    ...options,
    prepare: async (context) => {
      await context.addInitScript(installSpies, options.permission ?? 'granted');
      context.on('page', (p) =>
        p.on('websocket', (ws) =>
          ws.on('framereceived', (frame) => {
            if (typeof frame.payload === 'string' && frame.payload.includes('"ready"')) ready();
          }),
        ),
      );
      await options.prepare?.(context);
    },
  });
  await channelReady;
  return page;
}

export const notificationsOf = (page: Page) =>
  page.evaluate(() => (window as unknown as SpyWindow).spied.notifications);
export const soundsOf = (page: Page) => page.evaluate(() => (window as unknown as SpyWindow).spied.sounds);
export const setHidden = (page: Page, hidden: boolean) =>
  page.evaluate((h) => (window as unknown as SpyWindow).setHidden(h), hidden);
export const clickNotification = (page: Page, index: number) =>
  page.evaluate((i) => (window as unknown as SpyWindow).spied.clicks[i]!(), index);

/** Another person writes in a conversation, through the double. */
export async function writeAs(authorId: string, conversationId: string, body: string, mentions?: unknown[]) {
  const res = await fetch(`${serviceUrl()}/__test/conversations/${conversationId}/events`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ authorId, body, ...(mentions ? { mentions } : {}) }),
  });
  if (!res.ok) throw new Error(`write: ${res.status}`);
}


/** Reloads the page and waits for its socket channel: the page then has had no user gesture yet. */
export async function reloadReady(page: Page): Promise<void> {
  const ready = new Promise<void>((resolve) =>
    page.on('websocket', (ws) =>
      ws.on('framereceived', (frame) => {
        if (typeof frame.payload === 'string' && frame.payload.includes('"ready"')) resolve();
      }),
    ),
  );
  await page.reload();
  await ready;
}
