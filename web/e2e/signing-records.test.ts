// The signed-documents screen: search timing, day headings, paging by cursor, a record without its
// file, the seals, and the saved signatures' tab.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, service } from './conversation-support';
import { firstPageDrawn, pdfMessage, placeSaved, savedSignatures } from './signing-support';

const browserOf = conversationBrowser();

function record(i: number, fields: Record<string, unknown> = {}) {
  return {
    ref: `TLM-REC${String(i).padStart(4, '0')}`,
    documentName: `acta-${i}.pdf`,
    signedAt: new Date(Date.UTC(2026, 10, 1 + Math.floor(i / 2), 15, i)).toISOString(),
    signerName: 'Ana Restrepo',
    requestedByName: 'Bruno',
    conversationName: 'Operaciones',
    conversationId: ids.convOps,
    marks: 3,
    signatureMarks: 2,
    pagesMarked: 1,
    pages: 4,
    stamp: true,
    certificate: false,
    signedSha256: 'a'.repeat(64),
    originalSha256: 'b'.repeat(64),
    ...fields,
  };
}

const seedRecords = (records: Record<string, unknown>[]) => control('/__test/signings', { userId: ids.ana, records });

async function signedPage(): Promise<Page> {
  const page = await openAt(browserOf(), '/');
  await page.goto(new URL('/firmas', page.url()).toString());
  await page.locator('.signed-page').waitFor();
  return page;
}

const listGets = async () => (await service().requests('/api/v1/me/signings')).filter((r) => r.method === 'GET').map((r) => r.url);

describe('signed documents', () => {
  it('asks once 250 ms after the last key, and at once when the search is cleared', async () => {
    await seedRecords([record(1), record(2)]);
    const page = await signedPage();
    await page.locator('.signed-row').first().waitFor();
    await installStoppedClock(page);
    await service().clearRequests();
    await page.locator('.signed-search').pressSequentially('acta', { delay: 0 });
    await page.clock.runFor(240);
    expect(await listGets()).toEqual([]);
    await page.clock.runFor(20);
    await expect.poll(listGets).toEqual(['/api/v1/me/signings?limit=30&q=acta']);
    await page.locator('.signed-search').fill('');
    await expect.poll(listGets).toEqual(['/api/v1/me/signings?limit=30&q=acta', '/api/v1/me/signings?limit=30']);
    await page.context().close();
  });

  it('groups a day under one heading and follows the cursor until there is none', async () => {
    await seedRecords(Array.from({ length: 32 }, (_, i) => record(i)));
    const page = await signedPage();
    await expect.poll(() => page.locator('.signed-row').count()).toBe(30);
    // Records 30 and 31 share a day: the newest heading holds both.
    expect(await page.locator('.signed-day').first().locator('.signed-row').count()).toBe(2);
    expect(await page.locator('.sig-tab').first().textContent()).toBe('Firmados · 32');
    await page.getByRole('button', { name: 'Ver más' }).click();
    await expect.poll(() => page.locator('.signed-row').count()).toBe(32);
    expect(await page.getByRole('button', { name: 'Ver más' }).count()).toBe(0);
    const gets = await listGets();
    expect(gets[gets.length - 1]).toMatch(/^\/api\/v1\/me\/signings\?before=.+&limit=30$/);
    await page.context().close();
  });

  it('shows a record without its file in full, with the view disabled; seals carry their words from 72 px', async () => {
    await seedRecords([record(1, { requestedByName: null, conversationName: null, conversationId: null })]);
    const page = await signedPage();
    const row = page.locator('.signed-row');
    await row.waitFor();
    expect(await row.textContent()).toContain('Firmado por tu cuenta');
    expect(await row.locator('.seal textPath').count()).toBe(0);
    await row.click();
    const detail = page.locator('.modal');
    await detail.locator('.signed-no-access').waitFor();
    expect(await detail.locator('.signed-no-access').textContent()).toContain('Ya no tienes acceso al archivo');
    expect(await detail.locator('.signed-view').isDisabled()).toBe(true);
    expect(await detail.locator('#seal-TLM-REC0001-92').count()).toBe(1);
    expect(await detail.locator('.seal textPath').count()).toBe(1);
    expect(await detail.textContent()).toContain('3 marca(s): 2 firma(s) o iniciales, en 1 de 4 página(s)');
    await page.context().close();
  });

  it('opens a real signed PDF from its record', async () => {
    await pdfMessage('two-pages');
    await savedSignatures([{ width: 1200, height: 400 }]);
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    await page.locator('.att-sign').click();
    await firstPageDrawn(page);
    await placeSaved(page);
    await page.locator('.sign-finish').click();
    await page.locator('.sign-send').click();
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    await page.goto(new URL('/firmas', page.url()).toString());
    await page.locator('.signed-row').click();
    await page.locator('.signed-view').click();
    await firstPageDrawn(page);
    expect(await page.locator('.sign-banner.signed').textContent()).toMatch(/^✓ Firmado por Ana Restrepo el .+ · [0-9a-f]{12}$/);
    expect(await page.locator('.modal').count()).toBe(0);
    await page.locator('.sign-bar .icon-btn').first().click();
    await page.locator('.modal').waitFor();
    await page.context().close();
  });
});
