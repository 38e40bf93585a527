// Shared steps of the GIF and meme picker's browser tests: the picker opened from the composer, the
// double's catalogue controls and what it logged of the picker's requests.
import type { Page } from 'playwright-core';
import { control } from './frame-support';
import { area, composerBrowser, ids, openChat, requestsTo, service, stored } from './composer-support';

export { area, composerBrowser, ids, openChat, service, stored };

export const conv = ids.convOps;
export const picker = (page: Page) => page.locator('.gif-picker');
export const searchField = (page: Page) => picker(page).locator('input.gif-search');
export const tiles = (page: Page) => picker(page).locator('.gif-tile');
export const tile = (page: Page, title: string) => picker(page).locator(`.gif-tile[aria-label="${title}"]`);
export const gifButton = (page: Page) => page.locator('.composer button.composer-gif');

/** The catalogue the double answers from next; `poweredBy` null leaves the link out. */
export const chooseProvider = (provider: 'klipy' | 'openverse' | 'tenor', poweredBy?: { url: string; label: string } | null) =>
  control('/__test/gifs', { provider, poweredBy });

/** The search and featured requests, as their query parameters. */
export async function gifPageRequests(): Promise<{ kind: string; params: URLSearchParams }[]> {
  return (await requestsTo('GET', '/api/v1/gifs/'))
    .map((r) => new URL(r.url, 'http://x'))
    .filter((u) => /\/gifs\/(search|trending)$/.test(u.pathname))
    .map((u) => ({ kind: u.pathname.split('/').pop()!, params: u.searchParams }));
}

/** First pages of searches only: further pages carry a cursor. */
export async function firstSearches(): Promise<string[]> {
  return (await gifPageRequests()).filter((r) => r.kind === 'search' && !r.params.has('cursor')).map((r) => r.params.get('q')!);
}

export const gifPosts = () => requestsTo('POST', `/api/v1/conversations/${conv}/gifs`);

/** The picker on the GIF tab with the featured list shown. */
export async function openPicker(page: Page): Promise<void> {
  await gifButton(page).click();
  await tile(page, 'Destacado 1').waitFor();
}
