import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { VideoCard } from './VideoCard';

const toasts = vi.hoisted(() => [] as string[]);
vi.mock('../frame/overlays', async (original) => ({
  ...(await original<typeof import('../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

const clip = { id: 'v1', name: 'clip.mp4', contentType: 'video/mp4', sizeBytes: 1536, durationMs: 3_725_000, width: 360, height: 640 };

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  toasts.length = 0;
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

describe('video card', () => {
  it('labels its start button with the name and duration, and a portrait video as such', async () => {
    shown = await show('/', <VideoCard a={clip} />);
    expect(shown.$('.video-start')?.getAttribute('aria-label')).toBe('Reproducir: clip.mp4 (1:02:05)');
    expect(shown.$('.video-line')?.textContent).toBe('1:02:05 · 1,5 KB');
    expect(shown.$('.video-card')?.className).toBe('video-card portrait');
  });

  it.each([
    ['the service text', new ApiError(403, 'forbidden_x', 'Sin permiso'), 'Sin permiso'],
    ['"not available" without one', new Error(''), 'Adjunto no disponible'],
  ])('leaves the playing state and shows %s when no play address comes', async (_name, error, text) => {
    vi.spyOn(clientStore, 'getSessionIdentity').mockReturnValue(`s-${text}`);
    vi.spyOn(clientStore, 'videoPlayUrl').mockRejectedValue(error);
    shown = await show('/', <VideoCard a={clip} />);
    await shown.press(shown.$('.video-start'));
    await act(async () => {});
    expect(toasts).toEqual([text]);
    expect(shown.$('video')).toBeNull();
    expect(shown.$('.video-start')).not.toBeNull();
  });

  it('shows the player and asks it to play within the click, then plays the address once it comes', async () => {
    vi.spyOn(clientStore, 'getSessionIdentity').mockReturnValue('s-gesture');
    let answer: (value: { url: string; expiresIn: number }) => void = () => {};
    vi.spyOn(clientStore, 'videoPlayUrl').mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const plays: (string | null)[] = [];
    vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function (this: HTMLMediaElement) {
      plays.push(this.getAttribute('src'));
      return Promise.resolve();
    });
    shown = await show('/', <VideoCard a={clip} />);
    const button = shown.$('.video-start') as HTMLButtonElement;
    // A bare dispatch: nothing of React's act runs between the click and the check.
    button.click();
    expect(plays).toEqual([null]);
    expect(shown.$('video')).not.toBeNull();
    await act(async () => answer({ url: '/play/v1?sig=a', expiresIn: 600 }));
    expect(plays).toEqual([null, '/play/v1?sig=a']);
  });

  it('asks a download address, not a cached play address, for ⤓', async () => {
    const ask = vi.spyOn(clientStore, 'videoPlayUrl').mockResolvedValue({ url: '/play/x?download=1', expiresIn: 60 });
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    shown = await show('/', <VideoCard a={clip} />);
    await shown.press(shown.$('.video-download'));
    await act(async () => {});
    expect(ask).toHaveBeenCalledWith('v1', true);
    expect(click).toHaveBeenCalledTimes(1);
  });
});
