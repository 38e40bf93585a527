// Confirming a signing: the guard against a double click, what the request carries, a lost answer
// pressed again, a certificate signature the service reports, and the signed reply that comes back.
import { createHash } from 'node:crypto';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { control } from './frame-support';
import { conversationBrowser, service } from './conversation-support';
import { chatUnderPolicy, firstPageDrawn, openPdf, pdfMessage, placeSaved, savedSignatures, violations, type PdfFixture } from './signing-support';

const browserOf = conversationBrowser();

interface SignBody {
  clientMessageId: string;
  placements: { w: number; h: number; type: string }[];
  stamp: boolean;
  certificate: boolean;
  timeZone: string;
  acceptBreakingSignatures: boolean;
}

async function markedPdf(kind: PdfFixture = 'two-pages') {
  const pdf = await pdfMessage(kind);
  await savedSignatures([{ width: 1200, height: 400 }]);
  const page = await chatUnderPolicy(browserOf());
  await openPdf(page, true);
  await firstPageDrawn(page);
  await placeSaved(page);
  return { page, pdf };
}

const signRequests = async (id: string) => (await service().requests(`/api/v1/attachments/${id}/sign`)).filter((r) => r.method === 'POST');
const sendButton = (page: Page) => page.locator('.sign-send');

describe('signing a PDF', () => {
  it('ignores the send button for 600 ms, then sends clamped placements with the options and the time zone', async () => {
    const { page, pdf } = await markedPdf();
    await installStoppedClock(page);
    await page.locator('.sign-finish').click();
    await page.locator('.modal', { hasText: 'Ana Restrepo: 1 firma(s) o iniciales en 1 de 2 página(s).' }).waitFor();
    await page.clock.runFor(590);
    await sendButton(page).click({ force: true });
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.clock.runFor(20);
    await expect.poll(() => sendButton(page).isDisabled()).toBe(false);
    expect(await signRequests(pdf.id)).toHaveLength(0);
    await page.clock.resume();
    await sendButton(page).click();
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    const [request] = await signRequests(pdf.id);
    const body = request.body as SignBody;
    expect(body.placements).toHaveLength(1);
    expect(body.placements[0].w).toBeGreaterThanOrEqual(0.004);
    expect(body.placements[0].h).toBeGreaterThanOrEqual(0.004);
    expect([body.stamp, body.certificate, body.placements[0].type]).toEqual([true, false, 'signature']);
    expect(body.timeZone).toBe(await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone));
    await page.context().close();
  });

  it('sends again with the same clientMessageId after a lost answer, and the chat gets one signed PDF', async () => {
    const { page, pdf } = await markedPdf();
    await control('/__test/signing/drop-answers', { times: 1 });
    await page.locator('.sign-finish').click();
    await page.locator('.sign-option', { hasText: 'Página de constancia' }).locator('input').check();
    await sendButton(page).click();
    await page.locator('.sign-error').waitFor();
    await sendButton(page).click();
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    const requests = await signRequests(pdf.id);
    expect(requests).toHaveLength(2);
    expect((requests[1].body as SignBody).clientMessageId).toBe((requests[0].body as SignBody).clientMessageId);

    const signed = page.locator('.file-chip', { hasText: 'two-pages-firmado.pdf' });
    await expect.poll(() => signed.count()).toBe(1);
    expect(await signed.locator('.file-chip-size').textContent()).toMatch(/^✓ Firmado por Ana Restrepo · \d+([.,]\d+)? KB$/);

    // Opened, the signed file has the record page and a banner with the start of its own fingerprint.
    await signed.click();
    await page.locator('.sign-page[data-page="3"]').waitFor();
    expect(await page.locator('.sign-page').count()).toBe(3);
    const hash = (await page.locator('.sign-hash').textContent()) ?? '';
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Descargar' }).last().click()]);
    const chunks: Buffer[] = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk as Buffer);
    const bytes = Buffer.concat(chunks);
    expect(hash).toHaveLength(12);
    expect(createHash('sha256').update(bytes).digest('hex').startsWith(hash)).toBe(true);
    expect(await violations(page)).toEqual([]);
    await page.context().close();
  });

  it.each([
    ['the text', (page: Page) => page.locator('.sign-body').fill('con la corrección')],
    ['an option', (page: Page) => page.locator('.sign-option', { hasText: 'Página de constancia' }).locator('input').check()],
  ])('sends with a new clientMessageId when %s changed after a lost answer', async (_, change) => {
    const { page, pdf } = await markedPdf();
    await control('/__test/signing/drop-answers', { times: 1 });
    await page.locator('.sign-finish').click();
    await sendButton(page).click();
    await page.locator('.sign-error').waitFor();
    await change(page);
    await sendButton(page).click();
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    const [first, second] = (await signRequests(pdf.id)).map((r) => r.body as SignBody);
    expect(second!.clientMessageId).not.toBe(first!.clientMessageId);
    await page.context().close();
  });

  it('shows the acceptance when the service reports a certificate signature, and sends only once it is ticked', async () => {
    const { page, pdf } = await markedPdf('digital');
    await page.locator('.sign-banner.warn').waitFor();
    // The sign info is told to say nothing, so only the service's refusal brings the acceptance up.
    await service().script({ method: 'GET', path: `/api/v1/attachments/${pdf.id}/sign-info`, status: 200, body: { signing: null, hasDigitalSignature: false, encrypted: false } });
    page.once('dialog', (dialog) => void dialog.accept());
    await page.keyboard.press('Escape');
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    await openPdf(page, true);
    await firstPageDrawn(page);
    expect(await page.locator('.sign-banner.warn').count()).toBe(0);
    await placeSaved(page);
    await page.locator('.sign-finish').click();
    expect(await page.locator('.sign-accept').count()).toBe(0);
    await sendButton(page).click();
    await page.locator('.sign-accept').waitFor();
    expect(await page.locator('.sign-error').textContent()).toContain('Este PDF ya trae una firma digital con certificado.');
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.locator('.sign-accept input').check();
    await sendButton(page).click();
    await page.locator('.sign-screen').waitFor({ state: 'detached' });
    const requests = await signRequests(pdf.id);
    expect(requests.map((r) => (r.body as SignBody).acceptBreakingSignatures)).toEqual([false, true]);
    expect(await page.locator(`.file-chip`, { hasText: 'digital-firmado.pdf' }).count()).toBe(1);
    await page.context().close();
  });

  it('keeps the dialog and the marks after a failed send, with its error', async () => {
    const { page, pdf } = await markedPdf();
    await service().script({ method: 'POST', path: `/api/v1/attachments/${pdf.id}/sign`, status: 503, error: { code: 'unavailable', message: 'Servicio no disponible' } });
    await page.locator('.sign-finish').click();
    await sendButton(page).click();
    await expect.poll(() => page.locator('.sign-error').textContent()).toBe('Servicio no disponible');
    expect(await sendButton(page).isDisabled()).toBe(false);
    await page.getByRole('button', { name: 'Volver' }).click();
    expect(await page.locator('.sign-mark').count()).toBe(1);
    expect(await page.locator('.sign-finish').textContent()).toBe('Terminar (1)');
    await page.context().close();
  });
});
