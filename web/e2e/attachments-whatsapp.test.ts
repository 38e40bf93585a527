// WhatsApp media in the attachment grid: shown from blob addresses while the chat is visible, hidden
// and revoked at its privacy event, never dragged; and a conversation file saved under its name.
import { describe, expect, it } from 'vitest';
import { harnessPage } from './attachments-support';
import { wa } from './support/session';
import { workerServiceUrl } from './support/workerService';

const pageOf = harnessPage(workerServiceUrl());

const mediaPath = `/api/v1/whatsapp/media/${wa.personal}/${encodeURIComponent(wa.chatBruno)}/m1`;

describe('WhatsApp media', () => {
  it('hides the grid at a privacy event of its chat, and its blob address stops fetching', async () => {
    const page = pageOf();
    await page.evaluate(async (url) => {
      await window.harness!.showAttachments([{ id: 'wa-m1', name: 'foto.png', contentType: 'image/png', url, kind: 'image' }]);
    }, mediaPath);
    const img = page.locator('.harness-attachments .att-tile img');
    await img.waitFor();
    expect(await page.locator('.harness-attachments .att-tile').getAttribute('draggable')).toBe('false');
    const blob = await img.getAttribute('src');
    expect(blob).toMatch(/^blob:/);
    await page.evaluate(
      ({ account, jid }) => window.clientStore!.invalidateWaPrivacy({ type: 'wa.privacy', accountId: account, jids: [jid] }),
      { account: wa.personal, jid: wa.chatBruno },
    );
    await page.locator('.harness-attachments .attachments').waitFor({ state: 'detached' });
    const fetched = await page.evaluate((url) => fetch(url!).then(() => true, () => false), blob);
    expect(fetched).toBe(false);
  });

  it('saves a conversation file under its name with the uploaded bytes', async () => {
    const page = pageOf();
    const record = await page.evaluate(async () => {
      const store = window.clientStore!;
      const conversationId = store.getState().data!.conversations.find((c) => c.kind !== 'direct')!.id;
      return store.uploadAttachment(conversationId, new Blob(['hola mundo'], { type: 'text/plain' }), 'Informe año.txt');
    });
    await page.evaluate((a) => window.harness!.showAttachments([a]), record);
    const download = page.waitForEvent('download');
    await page.locator('.harness-attachments .att-download').click();
    const saved = await download;
    expect(saved.suggestedFilename()).toBe('Informe año.txt');
    const stream = await saved.createReadStream();
    const chunks: Buffer[] = [];
    for await (const chunk of stream) chunks.push(chunk as Buffer);
    expect(Buffer.concat(chunks).toString()).toBe('hola mundo');
  });
});
