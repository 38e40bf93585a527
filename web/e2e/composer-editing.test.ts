// Editing in the composer: marks by key and by the format menu, the "#" reference picker and its
// token, pasted pictures and web selections, and files dropped where nothing takes them.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { area, composerBrowser, ids, menuItem, openChat, waitForMine } from './composer-support';

const browserOf = composerBrowser();
const conv = ids.convOps;

async function select(page: Page, start: number, end: number) {
  await area(page).evaluate((el: HTMLTextAreaElement, [s, e]) => el.setSelectionRange(s, e), [start, end]);
}

/** Picks the reference "General" through the picker, leaving "#General " in the composer. */
async function pickGeneral(page: Page) {
  await area(page).fill('');
  await area(page).type('#General');
  await page.locator('.composer-suggest [role=option]').filter({ hasText: 'General' }).waitFor();
  await area(page).press('Enter');
}

describe('marks and formats', () => {
  it('Ctrl+B stars the selection, the menu\'s bold doubles them, and a held reference stops the keys', async () => {
    await control('/__test/conversations', { name: 'General', memberIds: [ids.ana, ids.bruno] });
    const page = await openChat(browserOf(), conv);
    await area(page).fill('hola');
    await select(page, 0, 4);
    await area(page).press('Control+b');
    expect(await area(page).inputValue()).toBe('*hola*');
    expect(await area(page).evaluate((el: HTMLTextAreaElement) => [el.selectionStart, el.selectionEnd])).toEqual([0, 6]);

    await area(page).fill('hola');
    await select(page, 0, 4);
    await page.locator('.composer button[aria-label="Formato de texto"]').click();
    await menuItem(page, 'Negrita').click();
    expect(await area(page).inputValue()).toBe('**hola**');

    await pickGeneral(page);
    await area(page).type('hola');
    await select(page, 9, 13);
    await area(page).press('Control+b');
    expect(await area(page).inputValue()).toBe('#General hola');
    await page.context().close();
  });

  it('a held mention stops Ctrl+B, Ctrl+I and Ctrl+Shift+X', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).pressSequentially('@bru');
    await page.locator('.mention-picker').waitFor();
    await area(page).press('Enter');
    await area(page).pressSequentially('hola');
    await expect.poll(() => area(page).inputValue()).toBe('@Bruno Salazar hola');
    for (const key of ['Control+b', 'Control+i', 'Control+Shift+X']) {
      await select(page, 15, 19);
      await area(page).press(key);
      expect(await area(page).inputValue()).toBe('@Bruno Salazar hola');
    }
    await page.context().close();
  });
});

describe('references', () => {
  it('offer at most 8 conversations, go out as refs, and leave whole with one Backspace', async () => {
    for (let i = 1; i <= 9; i++) await control('/__test/conversations', { name: `Gente ${i}`, memberIds: [ids.ana, ids.bruno] });
    const { id: general } = (await control('/__test/conversations', { name: 'General', memberIds: [ids.ana, ids.bruno] })) as { id: string };
    const page = await openChat(browserOf(), conv);
    await area(page).type('#Ge');
    expect(await page.locator('.composer-suggest [role=option]').count()).toBe(8);
    await area(page).type('neral');
    await expect.poll(() => page.locator('.composer-suggest [role=option]').count()).toBe(1);
    await area(page).press('Enter');
    expect(await area(page).inputValue()).toBe('#General ');
    await area(page).press('Backspace');
    expect(await area(page).inputValue()).toBe('');

    await pickGeneral(page);
    await area(page).type('revisa esto');
    await area(page).press('Enter');
    const [sent] = await waitForMine(conv);
    expect(sent.body).toBe('#General revisa esto');
    expect(sent.refs).toEqual([{ conversationId: general, start: 0, length: 8 }]);
    await page.context().close();
  });
});

/** Dispatches a paste or drop carrying a picture named `name`, beside the given texts; whether it was cancelled. */
function transfer(page: Page, selector: string, kind: 'paste' | 'drop', name: string, texts: Record<string, string> = {}) {
  return page.evaluate(
    async ({ selector, kind, name, texts }) => {
      const canvas = new OffscreenCanvas(4, 4);
      canvas.getContext('2d')!.fillRect(0, 0, 4, 4);
      const data = new DataTransfer();
      for (const [type, text] of Object.entries(texts)) data.setData(type, text);
      data.items.add(new File([await canvas.convertToBlob({ type: 'image/png' })], name, { type: 'image/png' }));
      const target = document.querySelector(selector)!;
      if (kind === 'paste') {
        const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      }
      const over = new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true });
      target.dispatchEvent(over);
      const drop = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
      target.dispatchEvent(drop);
      return drop.defaultPrevented && data.dropEffect === 'none';
    },
    { selector, kind, name, texts },
  );
}

describe('pasted and dropped files', () => {
  it('a pasted image.png is named after the moment, a web selection pastes as text only', async () => {
    const page = await openChat(browserOf(), conv);
    expect(await transfer(page, '.composer textarea', 'paste', 'image.png')).toBe(true);
    const title = await page.locator('.draft-item').first().getAttribute('title');
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
    });
    expect(title).toMatch(new RegExp(`^captura-${today}-\\d{6}\\.png$`));

    expect(await transfer(page, '.composer textarea', 'paste', 'foto.png', { 'text/html': '<p>hola <img src="x.png"></p>', 'text/plain': 'hola' })).toBe(false);
    expect(await page.locator('.draft-item').count()).toBe(1);
    await page.context().close();
  });

  it('a file held over the conversation shows where it goes, and dropped there joins the queue', async () => {
    const page = await openChat(browserOf(), conv);
    await page.locator('.conv-list').evaluate((el) => {
      const data = new DataTransfer();
      data.items.add(new File(['x'], 'acta.pdf', { type: 'application/pdf' }));
      el.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
      (window as { held?: DataTransfer }).held = data;
    });
    expect(await page.locator('.conv-drop-hint').textContent()).toBe('⤓ Suelta los archivos para enviarlos a Operaciones');
    await page.locator('.conv-list').evaluate((el) => {
      const data = (window as { held?: DataTransfer }).held!;
      el.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await page.locator('.draft-item[title="acta.pdf"]').waitFor();
    expect(await page.locator('.conv-drop-hint').count()).toBe(0);
    await page.context().close();
  });

  it('a file dropped outside the conversation is refused and the page stays', async () => {
    const page = await openChat(browserOf(), conv);
    const before = page.url();
    expect(await transfer(page, '.rail', 'drop', 'foto.png')).toBe(true);
    expect(page.url()).toBe(before);
    expect(await page.locator('.draft-item').count()).toBe(0);
    await page.context().close();
  });
});
