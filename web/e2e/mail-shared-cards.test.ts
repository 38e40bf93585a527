// Shared mail cards in a chat against the double: batched loading of 120 cards, an unavailable mail,
// file chips, the reply button's rule, and how attachments open (a PDF in a window, an SVG only as a
// download, its script never run).
import { chromium } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { conversationBrowser, openAt } from './conversation-support';
import { batchRequests, ids, shareCards } from './mail-shared-support';
import { fullChromiumOptions } from './support/chromium';

const browserOf = conversationBrowser();
const chat = (conversationId: string) => `/c/${conversationId}`;

describe('shared mail cards', () => {
  it('load 120 cards in batches of at most 50 ids, each id asked once', async () => {
    const shared = await shareCards(ids.convOps, {}, 120);
    const page = await openAt(browserOf(), chat(ids.convOps));
    const list = page.locator('.conv .conv-list').first();
    // Older pages come as the list is scrolled to its top, until the first card is there.
    await expect
      .poll(
        async () => {
          await list.evaluate((el) => el.scrollTo(0, 0));
          return page.locator(`.mail-card[data-email-id="${shared[0].id}"]`).count();
        },
        { timeout: 40_000 },
      )
      .toBe(1);
    // Rows mount as they come into view: going down the whole list shows every card once.
    await expect
      .poll(
        async () => {
          await list.evaluate((el) => el.scrollBy(0, el.clientHeight));
          return new Set((await batchRequests()).flat()).size;
        },
        { timeout: 40_000 },
      )
      .toBe(120);
    const batches = await batchRequests();
    expect(batches.every((batch) => batch.length <= 50)).toBe(true);
    expect(batches.length).toBeGreaterThanOrEqual(3);
    expect(batches.flat().length).toBe(120);
    expect(new Set(batches.flat())).toEqual(new Set(shared.map((m) => m.id)));
    await page.context().close();
  });

  it('show a mail the batch leaves out as unavailable', async () => {
    await control(`/__test/conversations/${ids.convOps}/seed`, { messages: [{ authorId: ids.bruno, kind: 'system', body: '{"k":"mail.shared","emailId":"sm-gone"}' }] });
    const page = await openAt(browserOf(), chat(ids.convOps));
    await page.locator('.mail-card', { hasText: 'Este correo ya no está disponible.' }).waitFor();
    await page.context().close();
  });

  it('show four file chips and "+2" for six files, and the reply button only on the sharer’s card', async () => {
    const files = Array.from({ length: 6 }, (_, i) => ({ name: `plano-${i + 1}.pdf`, contentType: 'application/pdf', text: '%PDF-1.4' }));
    await shareCards(ids.convOps, { attachments: files, subject: 'De Ana' });
    await control('/__test/mail/shared', { sharedBy: ids.bruno, conversationId: ids.convOps, subject: 'Compartido por Bruno' });
    const page = await openAt(browserOf(), chat(ids.convOps));
    const ana = page.locator('.mail-card', { hasText: 'De Ana' });
    await ana.waitFor();
    expect(await ana.locator('.mail-chip').allTextContents()).toEqual(['📎 plano-1.pdf · 1 KB', '📎 plano-2.pdf · 1 KB', '📎 plano-3.pdf · 1 KB', '📎 plano-4.pdf · 1 KB']);
    expect(await ana.locator('.mail-chip-more').textContent()).toBe('+2');
    expect(await ana.locator('.mail-reply-btn').textContent()).toBe('Responder correo');
    const bruno = page.locator('.mail-card', { hasText: 'Compartido por Bruno' });
    await bruno.waitFor();
    expect(await bruno.locator('.mail-reply-btn').count()).toBe(0);
    await page.context().close();
  });

  it('never offer the reply tab on a WhatsApp item, even to its sharer', async () => {
    const [item] = await shareCards(ids.convOps, { provider: 'whatsapp', subject: 'Bodega', snippet: 'Llegó el camión', wa: { chatName: 'Bodega', items: [] } });
    const [mail] = await shareCards(ids.convOps, { subject: 'Un correo' });
    const line = (emailId: string, title: string) => ({ authorId: ids.bruno, kind: 'system', body: JSON.stringify({ k: 'mail.comments', emailId, count: 2, title, lastByName: 'Bruno Salazar', lastExcerpt: 'visto', provider: emailId === item.id ? 'whatsapp' : 'google' }) });
    await control(`/__test/conversations/${ids.convOps}/seed`, { messages: [line(item.id, 'Bodega'), line(mail.id, 'Un correo')] });
    const page = await openAt(browserOf(), chat(ids.convOps));
    const drawer = page.locator('.mail-drawer');
    await page.locator('.comments-line', { hasText: 'Un correo' }).click();
    await drawer.locator('.mail-reply-tab').waitFor();
    await drawer.locator('button[aria-label="Cerrar"]').click();
    await page.locator('.comments-line', { hasText: 'Bodega' }).click();
    await drawer.locator('.mail-tab', { hasText: 'Al equipo' }).waitFor();
    expect(await drawer.locator('.mail-reply-tab').count()).toBe(0);
    await page.context().close();
  });

  it('open a PDF in a new window and only download an SVG, whose script never runs', async () => {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" onload="localStorage.setItem(\'tolmur:svg-ran\',\'1\')"><script>localStorage.setItem("tolmur:svg-ran","1")</script></svg>';
    await shareCards(ids.convOps, {
      subject: 'Planos',
      attachments: [
        { name: 'plano.svg', contentType: 'image/svg+xml', text: svg },
        { name: 'oferta.pdf', contentType: 'application/pdf', text: '%PDF-1.4\n%%EOF' },
      ],
    });
    // The PDF opens in the browser's own viewer, which only the full browser has.
    const full = await chromium.launch(fullChromiumOptions);
    try {
      const page = await openAt(full, chat(ids.convOps));
      const card = page.locator('.mail-card', { hasText: 'Planos' });
      await card.waitFor();
      const opened: string[] = [];
      page.context().on('page', (other) => opened.push(other.url()));
      const [download] = await Promise.all([page.waitForEvent('download'), card.locator('.mail-chip', { hasText: 'plano.svg' }).click()]);
      expect(download.suggestedFilename()).toBe('plano.svg');
      expect(opened).toEqual([]);
      const [pdf] = await Promise.all([page.context().waitForEvent('page'), card.locator('.mail-chip', { hasText: 'oferta.pdf' }).click()]);
      await expect.poll(() => pdf.url()).toMatch(/^blob:/);
      expect(await page.evaluate(() => localStorage.getItem('tolmur:svg-ran'))).toBeNull();
    } finally {
      await full.close();
    }
  });
});
