// A video upload read slowly by the double: the tray follows its progress, and "×" cancels it cleanly.
import { describe, expect, it } from 'vitest';
import { dropFiles } from './attachments-support';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const videos = `/api/v1/conversations/${conv}/videos`;

describe('video upload progress', () => {
  it('shows at least three percentages, and "×" leaves an empty tray while the double stores nothing', async () => {
    await control('/__test/read-rate', { path: videos, bytesPerSecond: 1_000_000 });
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.evaluate(() => {
      const seen = new Set<string>();
      (window as unknown as { progressSeen: Set<string> }).progressSeen = seen;
      new MutationObserver(() => {
        const label = document.querySelector('.draft-tray [role=progressbar]')?.getAttribute('aria-label');
        if (label) seen.add(label);
      }).observe(document.body, { subtree: true, childList: true, attributes: true });
    });
    await dropFiles(page, [{ name: 'clip.mp4', type: 'video/mp4', size: 5_000_000 }]);
    const uploading = () => page.evaluate(() => [...(window as unknown as { progressSeen: Set<string> }).progressSeen].filter((l) => l.startsWith('Subiendo…')));
    await waitFor(async () => (await uploading()).length >= 3);
    expect((await uploading()).every((label) => /^Subiendo… \d+ %$/.test(label))).toBe(true);
    await page.locator('.draft-item [aria-label=Cancelar]').click();
    expect(await page.locator('.draft-item').count()).toBe(0);
    await waitFor(async () => (await service().requests(videos)).some((r) => (r as { aborted?: boolean }).aborted === true));
    const logged = await service().requests(videos);
    expect(logged.filter((r) => r.status === 200)).toEqual([]);
    expect(await page.locator('.toast').count()).toBe(0);
    await page.context().close();
  });
});
