// qx's meeting and mail drafts opened from the side panel of a chat, in Chromium against the double:
// the draft, free times, a booking once per key, a refused range; the mail's review, the browser's
// confirmation before it goes, and the way back to connect a mailbox.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { asAna, ids, requestsTo } from './composer-support';
import { answerDialog, conv, messagesBrowser, openSeeded } from './messages-support';

const browserOf = messagesBrowser();
const consent = () => asAna('POST', '/api/v1/assistant/consent', { on: true });
const drafts = (body: Record<string, unknown>) => control('/__test/qx/drafts', body);

async function openFromPanel(page: Page, link: string, title: string) {
  await page.locator('.qx-side-toggle').first().click();
  await page.locator('.qx-side').getByRole('button', { name: link }).click();
  const dialog = page.getByRole('dialog', { name: title });
  await dialog.waitFor();
  return dialog;
}

const bodies = async (path: string) => (await requestsTo('POST', path)).map((r) => r.body as Record<string, unknown>);

describe('the meeting draft', () => {
  it('drafts from the chat, finds free times at once and books the chosen one once per key', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Revisemos el plan https://docs.andes.test/plan' }]);
    const dialog = await openFromPanel(page, '▦ Agendar', 'Horarios libres y agenda');
    await dialog.locator('.qx-draft-slots button').first().waitFor();
    await expect(dialog.locator('.qx-draft-links a').textContent()).resolves.toBe('docs.andes.test/plan');
    await expect(dialog.locator('.qx-draft-invitees .chip').allTextContents()).resolves.toEqual(['Bruno Salazar×']);
    const [search] = await bodies('/api/v1/qx/calendar/slots');
    expect(search).toMatchObject({ source: `c:${conv}`, messageIds: [], durationMin: 60, startHour: 9, endHour: 18 });

    await dialog.locator('.qx-draft-slots button').first().click();
    await dialog.getByRole('button', { name: 'Confirmar y agendar' }).click();
    await dialog.getByText('✓ Reunión guardada en tu calendario.').waitFor();
    const [booking] = await bodies('/api/v1/qx/calendar/confirm');
    expect(booking).toMatchObject({ source: `c:${conv}`, provider: 'google', inviteeIds: [ids.bruno], shareToChat: false, title: 'Reunión: Revisemos el plan https://docs.andes.test/plan' });
    expect(typeof booking!.idempotencyKey).toBe('string');
    await page.context().close();
  });

  it('refuses a 32-day range before asking, and a calendar it could not check leads to the settings', async () => {
    await consent();
    await drafts({ slots: { status: 'not_connected', slots: [] } });
    const page = await openSeeded(browserOf(), [{ body: 'Hay que vernos' }]);
    const dialog = await openFromPanel(page, '▦ Agendar', 'Horarios libres y agenda');
    await dialog.getByRole('button', { name: 'Revisar conexión' }).waitFor();
    await dialog.locator('input[name=from]').fill('2027-03-01');
    await dialog.locator('input[name=to]').fill('2027-04-01');
    await dialog.getByRole('button', { name: 'Buscar horarios libres' }).click();
    await expect(dialog.getByRole('alert').textContent()).resolves.toBe('Elige un rango de hasta 31 días.');
    await expect(bodies('/api/v1/qx/calendar/slots')).resolves.toHaveLength(1);
    await dialog.locator('input[name=to]').fill('2027-03-31');
    await dialog.getByRole('button', { name: 'Buscar horarios libres' }).click();
    await dialog.getByRole('button', { name: 'Revisar conexión' }).click();
    await page.waitForURL(/\/ajustes$/);
    await expect(page.getByRole('dialog').count()).resolves.toBe(0);
    await page.context().close();
  });
});

describe('the mail draft', () => {
  it('names from, to and cc in the confirmation and sends only after yes, as one lower-cased address', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Envíale la cotización a Luis' }]);
    const dialog = await openFromPanel(page, '✉ Redactar correo', 'Correo con qx');
    await dialog.getByText('Desde: ana@andes.test').waitFor();
    await dialog.getByLabel('Para').fill('Luis@Cliente.co, luis@cliente.co; b@y');
    await dialog.getByRole('button', { name: 'Enviar' }).click();
    await expect(dialog.getByRole('alert').textContent()).resolves.toBe('Revisa: b@y');
    await dialog.getByLabel('Para').fill('Luis@Cliente.co, luis@cliente.co');
    await dialog.getByLabel('Copia').fill('bruno@andes.test');

    const refused = answerDialog(page, false);
    await dialog.getByRole('button', { name: 'Enviar' }).click();
    await expect(refused).resolves.toBe('¿Enviar este correo desde ana@andes.test a luis@cliente.co (copia: bruno@andes.test)?');
    await expect(bodies('/api/v1/qx/mail-send')).resolves.toHaveLength(0);
    const accepted = answerDialog(page, true);
    await dialog.getByRole('button', { name: 'Enviar' }).click();
    await accepted;
    await dialog.getByText('✓ Enviado. Queda en tus Enviados.').waitFor();
    const [sent] = await bodies('/api/v1/qx/mail-send');
    expect(sent).toMatchObject({ source: `c:${conv}`, provider: 'google', to: ['luis@cliente.co'], cc: ['bruno@andes.test'] });
    await page.context().close();
  });

  it('without a mailbox, leads to the mail screen', async () => {
    await consent();
    await drafts({ mail: { status: 'needs_connect' } });
    const page = await openSeeded(browserOf(), [{ body: 'Escríbele a Luis' }]);
    const dialog = await openFromPanel(page, '✉ Redactar correo', 'Correo con qx');
    await dialog.getByRole('button', { name: 'Conectar correo' }).click();
    await page.waitForURL(/\/correo$/);
    await page.context().close();
  });
});
