// A video upload read slowly by the double: the tray follows its progress, and "×" cancels it cleanly.
import { describe, expect, it } from 'vitest';
import { dropFiles } from './attachments-support';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, service, waitFor } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const videos = `/api/v1/conversations/${conv}/videos`;

describe('an upload the page reload cuts off', () => {
  it('is named in a notice when the conversation comes back, once', async () => {
    const attachments = `/api/v1/conversations/${conv}/attachments`;
    const { id } = await service().script({ method: 'POST', path: attachments, hold: true });
    const page = await openAt(browserOf(), `/c/${conv}`);
    await dropFiles(page, [{ name: 'acta.pdf', type: 'application/pdf', size: 2_000 }]);
    await service().held(id);
    await page.reload();
    await page.locator('.toast', { hasText: 'La página se recargó antes de terminar de subir: acta.pdf. Vuelve a adjuntarlos.' }).waitFor();
    await service().release(id);
    expect(await page.locator('.draft-item').count()).toBe(0);
    await page.reload();
    await page.locator('.composer textarea').waitFor();
    expect(await page.locator('.toast', { hasText: 'acta.pdf' }).count()).toBe(0);
    await page.context().close();
  });
});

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
    // Before the upload the page loads its video worker, finds the file is no video it can read and asks
    // a video element about it, which a loaded machine stretches to many seconds.
    await waitFor(async () => (await uploading()).length >= 1, 30_000);
    // The loopback socket takes most of the file at once, so the browser may report as few as 0 %, one
    // jump (80 % in one loaded run) and 100 %, the last once the double has read nearly all of it at its
    // set pace: five seconds at the least, stretched by the double's own timers on a loaded machine.
    await waitFor(async () => (await uploading()).length >= 3, 20_000);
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
