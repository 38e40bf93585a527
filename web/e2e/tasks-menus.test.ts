// The task menu carries the same entries on every screen that lists tasks.
import { describe, expect, it } from 'vitest';
import { conversationBrowser, openAt } from './conversation-support';
import { ids, seedTask } from './tasks-support';

const browserOf = conversationBrowser();

describe('the task menu of the today screen', () => {
  it('offers a sub-task and a side chat, which opens its dialog', async () => {
    await seedTask({ title: 'Revisar contratos', assigneeIds: [ids.ana] });
    const page = await openAt(browserOf(), '/');
    const row = page.locator('.issue-row', { hasText: 'Revisar contratos' }).first();
    await row.click({ button: 'right' });
    const labels = await page.locator('.ctx-item').allTextContents();
    expect(labels.some((label) => label.includes('＋ Subtarea'))).toBe(true);
    expect(labels.some((label) => label.includes('Hablar aparte (sidechat)'))).toBe(true);
    await page.locator('.ctx-item', { hasText: 'Hablar aparte (sidechat)' }).click();
    await page.locator('.modal', { hasText: 'Abre un chat privado' }).waitFor();
    await page.context().close();
  });
});
