// Failures the conversation view shows: a history that loads after the service's restart, one it may
// not load, one that never comes, a load again when the network returns, and messages that fail to post.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { conversationBrowser, ids, openAt, seedCount, service, waitFor } from './conversation-support';
import { overrideBootstrap } from './layout-support';
import { withoutSocket } from './support/conversations';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const messagesPath = `/api/v1/conversations/${conv}/messages`;
const gets = async () => (await service().requests(messagesPath)).filter((r) => r.method === 'GET').length;
const line = (page: Page, text: string) => page.locator('.conv-line', { hasText: text });

/** A signed-in page on the fake clock, then opened on the conversation. */
async function openOnClock(options: Parameters<typeof openAt>[2] = {}) {
  const page = await openAt(browserOf(), '/', options);
  await page.clock.install();
  await page.goto(new URL(`/c/${conv}`, page.url()).toString());
  await page.waitForSelector('.conv-list');
  return page;
}

describe('loading the history', () => {
  // Not pinned and all read, the conversation is left to the view: no prefetch loads it first.
  beforeEach(() => overrideBootstrap({ conversations: { [conv]: { pinnedAt: null } } }));

  it('shows the reconnecting line over two 503s, then the list', async () => {
    await seedCount(conv, 20, 20);
    await service().script({ method: 'GET', path: messagesPath, times: 2, status: 503 });
    const page = await openOnClock();
    await line(page, '⟳ Reconectando… (tolmur se está actualizando)').waitFor();
    await page.clock.runFor(1000);
    await page.clock.runFor(2000);
    await page.waitForSelector(`#msg-${conv}-20`);
    expect(await line(page, 'Reconectando').count()).toBe(0);
    expect(await gets()).toBe(3);
    await page.context().close();
  });

  it('shows a refusal with its text and a retry at once, and asks again only when clicked', async () => {
    await seedCount(conv, 20, 20);
    await service().script({ method: 'GET', path: messagesPath, status: 403, error: { code: 'forbidden', message: 'No eres parte de esta conversación' } });
    const page = await openOnClock();
    const failed = line(page, 'No eres parte de esta conversación');
    await failed.waitFor();
    await page.clock.runFor(20_000);
    expect(await gets()).toBe(1);
    await failed.locator('button', { hasText: 'Reintentar' }).click();
    await page.waitForSelector(`#msg-${conv}-20`);
    expect(await gets()).toBe(2);
    await page.context().close();
  });

  it('gives up with the updating text after six 503s and 30 s of waits', async () => {
    await seedCount(conv, 20, 20);
    await service().script({ method: 'GET', path: messagesPath, times: 6, status: 503 });
    const page = await openOnClock();
    await line(page, 'Reconectando').waitFor();
    for (const wait of [1000, 2000, 4000, 8000]) {
      await page.clock.runFor(wait);
      await waitFor(async () => (await gets()) >= 2 + [1000, 2000, 4000, 8000].indexOf(wait));
    }
    expect(await line(page, 'se está actualizando. Vuelve a intentar').count()).toBe(0);
    await page.clock.runFor(15_000);
    await line(page, 'tolmur se está actualizando. Vuelve a intentar en unos segundos.').waitFor();
    expect(await gets()).toBe(6);
    await page.context().close();
  });

  it('loads once more when the network comes back while failed', async () => {
    await seedCount(conv, 20, 20);
    await service().script({ method: 'GET', path: messagesPath, status: 403, error: { code: 'forbidden', message: 'No eres parte de esta conversación' } });
    const page = await openAt(browserOf(), `/c/${conv}`);
    await line(page, 'No eres parte de esta conversación').waitFor();
    await page.context().setOffline(true);
    await page.context().setOffline(false);
    await page.waitForSelector(`#msg-${conv}-20`);
    await waitFor(async () => (await gets()) === 2);
    expect(await gets()).toBe(2);
    await page.context().close();
  });
});

describe('outbox rows', () => {
  const sendHere = async (page: Page, text: string) => {
    await page.locator('.composer textarea').fill(text);
    await page.keyboard.press('Enter');
  };

  it('shows a refused post as failed with its error; retry posts again, discard removes it; a 503 shows retrying', async () => {
    await seedCount(conv, 5, 5);
    const page = await openAt(browserOf(), `/c/${conv}`, { prepare: withoutSocket });
    await page.waitForSelector(`#msg-${conv}-5`);
    const posts = { method: 'POST', path: messagesPath };
    await service().script({ ...posts, status: 400, error: { code: 'bad_request', message: 'Texto inválido' } });
    await sendHere(page, 'uno');
    const failed = page.locator('.msg.failed', { hasText: 'uno' });
    await failed.locator('.error', { hasText: 'Texto inválido' }).waitFor();
    expect(await failed.locator('.msg-status').textContent()).toBe('No enviado');
    await failed.locator('button', { hasText: 'Reintentar' }).click();
    await page.waitForSelector(`#msg-${conv}-6`);
    expect(await page.locator('.msg.failed').count()).toBe(0);

    await service().script({ ...posts, status: 400, error: { code: 'bad_request', message: 'Texto inválido' } });
    await sendHere(page, 'dos');
    await page.locator('.msg.failed', { hasText: 'dos' }).locator('button', { hasText: 'Descartar' }).click();
    await page.locator('.msg.failed').waitFor({ state: 'detached' });

    await service().script({ ...posts, status: 503 });
    await sendHere(page, 'tres');
    await page.locator('.msg.pending', { hasText: 'tres' }).locator('.msg-status', { hasText: 'Reintentando…' }).waitFor();
    expect((await service().requests(messagesPath)).filter((r) => r.method === 'POST')).toHaveLength(4);
    await page.context().close();
  });
});
