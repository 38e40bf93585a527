import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The app itself stands in as a flag: the rule under test is only when the page's first script runs it.
const app = { started: 0 };

let frames: FrameRequestCallback[] = [];
let decoded: () => void = () => undefined;
let visibility: DocumentVisibilityState = 'visible';

/** Runs the page's first script, as the page does, and lets its promises settle. */
async function start(logo: 'decodes' | 'fails' | 'none' = 'decodes'): Promise<void> {
  document.body.innerHTML = logo === 'none' ? '<div id="root"></div>' : '<div id="root"><div class="start-screen"><img src="/tolmur-logo.svg" /></div></div>';
  const image = document.querySelector('img');
  if (image) image.decode = () => (logo === 'fails' ? Promise.reject(new Error('EncodingError')) : new Promise<void>((resolve) => (decoded = resolve)));
  vi.resetModules();
  vi.doMock('./main', () => {
    app.started += 1;
    return {};
  });
  // The page's first script has no exports: it is a script that runs once, as it is imported.
  const first: string = './start';
  await import(/* @vite-ignore */ first);
  await settle();
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await vi.advanceTimersByTimeAsync(0);
};

beforeEach(() => {
  vi.useFakeTimers();
  app.started = 0;
  frames = [];
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the page first script', () => {
  it('runs the app only after the logo is decoded and a frame has been drawn', async () => {
    await start();
    expect(app.started).toBe(0);
    decoded();
    await settle();
    expect(app.started).toBe(0);
    expect(frames).toHaveLength(1);
    frames[0](0);
    await settle();
    expect(app.started).toBe(1);
  });

  it.each([
    ['the page starts hidden', (): void => void (visibility = 'hidden'), 'decodes'],
    ['there is no start screen', (): void => undefined, 'none'],
  ] as const)('runs the app at once when %s', async (_, before, logo) => {
    before();
    await start(logo);
    expect(app.started).toBe(1);
  });

  it('runs the app, once, as soon as the page is hidden while it waits for a frame', async () => {
    await start();
    decoded();
    await settle();
    visibility = 'hidden';
    document.dispatchEvent(new Event('visibilitychange'));
    await settle();
    expect(app.started).toBe(1);
    frames[0](0);
    await settle();
    expect(app.started).toBe(1);
  });

  it('runs the app after a frame when the logo cannot be decoded', async () => {
    await start('fails');
    expect(frames).toHaveLength(1);
    frames[0](0);
    await settle();
    expect(app.started).toBe(1);
  });
});
