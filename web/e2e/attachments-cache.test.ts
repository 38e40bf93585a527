// The blob cache across mounts: a released image stays cached until 64 others push it out, its old
// blob address then stops fetching, and another user fetches it anew.
import { describe, expect, it } from 'vitest';
import { harnessPage, PNG, storeAttachment, type StoredAttachment } from './attachments-support';
import { double } from './support/double';
import { login, people } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const pageOf = harnessPage(serviceUrl);
const CONV = '0d000000-0000-4000-8000-000000000002';

const storeImage = (name: string) =>
  storeAttachment(serviceUrl, { ownerId: people.bruno.id, conversationId: CONV, name, contentType: 'image/png', base64: PNG });

/** Mounts the image's grid until its picture shows; answers its blob address, then unmounts it. */
function showOnce(image: StoredAttachment): Promise<string> {
  return pageOf().evaluate(async (a) => {
    const unmount = await window.harness!.showAttachments([a]);
    let src: string | null = null;
    while (!(src = document.querySelector('.harness-attachments .att-tile img')?.getAttribute('src') ?? null)) {
      await new Promise((r) => setTimeout(r, 10));
    }
    unmount();
    return src;
  }, image);
}

const gets = async (path: string) => (await service.requests(path)).filter((r) => r.method === 'GET' && r.url === path).length;
const fetches = (url: string) => pageOf().evaluate((u) => fetch(u).then(() => true, () => false), url);

describe('blob cache', () => {
  it('keeps a released image until 64 others were shown, then fetches it anew', async () => {
    const first = await storeImage('primera.png');
    const others = await Promise.all(Array.from({ length: 64 }, (_v, i) => storeImage(`otra${i}.png`)));
    const url = await showOnce(first);
    expect(await showOnce(first)).toBe(url);
    expect(await gets(first.url)).toBe(1);
    for (const other of others) await showOnce(other);
    expect(await fetches(url)).toBe(false);
    expect(await showOnce(first)).not.toBe(url);
    expect(await gets(first.url)).toBe(2);
  });

  it('fetches the same path anew for another user', async () => {
    const image = await storeImage('compartida.png');
    const url = await showOnce(image);
    await pageOf().evaluate(() => window.clientStore!.logout());
    await login(pageOf(), people.bruno.email);
    expect(await showOnce(image)).not.toBe(url);
    expect(await gets(image.url)).toBe(2);
    expect(await fetches(url)).toBe(false);
  });
});
