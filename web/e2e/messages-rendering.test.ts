// How message bodies and system messages are drawn: code, bullets, marks, links, jumbo emoji,
// mentions and references, long and hostile bodies, and the card or line each system kind reaches.
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { openChat } from './composer-support';
import { clipboard, conv, ids, jump, messagesBrowser, openSeeded, row, toast } from './messages-support';

const browserOf = messagesBrowser();
const bullets = Array.from({ length: 700 }, (_, i) => `- punto ${i + 1}`).join('\n');
const hostile = '<img src=x onerror="window.__pwned=1"> [x](javascript:alert(1)) javascript:alert(1)';

// One message each; the seq is the place in this list plus one.
const bodies = [
  { body: bullets },
  { body: 'y'.repeat(40_000) },
  { body: 'antes\n```\nuno\ndos\n```\ndespués' },
  { body: '```js\nsin cierre' },
  { body: '**a** __b__ *c*' },
  { body: '_a_ ~b~ x_c_y' },
  { body: 'see https://a.b/c.' },
  { body: '👍👍👍' },
  { body: '👍👍👍👍' },
  { body: '👍 ok' },
  { body: '@Ana Restrepo mira, @Bruno Salazar', mentions: [{ userId: ids.ana, start: 0, length: 13 }, { userId: ids.bruno, start: 20, length: 14 }] },
  { body: 'ver #Equipo Caribe', refs: [{ conversationId: '0d000000-0000-4000-8000-000000000005', start: 4, length: 14 }] },
  { body: hostile },
];
const seqOf = (body: string) => bodies.findIndex((b) => b.body === body) + 1;
const bodyOf = (seq: number) => `${row(seq)} .msg-body`;

describe('message bodies', () => {
  it('draw code, marks, links and jumbo emoji by the rules, and keep hostile text as text', async () => {
    const page = await openSeeded(browserOf(), bodies);
    const fenced = seqOf('antes\n```\nuno\ndos\n```\ndespués');
    await page.locator(`${bodyOf(fenced)} .fmt-copy`).click();
    await toast(page, 'Código copiado').waitFor();
    expect(await clipboard(page)).toBe('uno\ndos');
    expect(await page.locator(`${bodyOf(seqOf('```js\nsin cierre'))} .fmt-codebox`).count()).toBe(0);

    const bold = page.locator(`${bodyOf(seqOf('**a** __b__ *c*'))} strong`);
    expect(await bold.allTextContents()).toEqual(['a', 'b', 'c']);
    expect(await page.locator(bodyOf(seqOf('**a** __b__ *c*'))).textContent()).toBe('a b c');
    const marks = bodyOf(seqOf('_a_ ~b~ x_c_y'));
    expect(await page.locator(`${marks} em`).allTextContents()).toEqual(['_a_']);
    expect(await page.locator(`${marks} s`).allTextContents()).toEqual(['~b~']);
    expect(await page.locator(marks).textContent()).toBe('_a_ ~b~ x_c_y');

    const link = page.locator(`${bodyOf(seqOf('see https://a.b/c.'))} a`);
    expect(await link.evaluate((a: HTMLAnchorElement) => [a.getAttribute('href'), a.target, a.rel])).toEqual(['https://a.b/c', '_blank', 'noopener noreferrer nofollow']);
    expect(await page.locator(bodyOf(seqOf('see https://a.b/c.'))).textContent()).toBe('see https://a.b/c.');

    const jumbo = (body: string) => page.locator(bodyOf(seqOf(body))).evaluate((el) => el.classList.contains('is-jumbo'));
    expect([await jumbo('👍👍👍'), await jumbo('👍👍👍👍'), await jumbo('👍 ok')]).toEqual([true, false, false]);

    const hostileBody = page.locator(bodyOf(seqOf(hostile)));
    expect(await hostileBody.textContent()).toBe(hostile);
    expect(await hostileBody.locator('img, a').count()).toBe(0);
    expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
    await page.context().close();
  });

  it('mark my mention, open the person menu, and refuse a reference to a chat I cannot see', async () => {
    const page = await openSeeded(browserOf(), bodies);
    const mentions = page.locator(`${bodyOf(11)} .mention`);
    expect(await mentions.evaluateAll((list) => list.map((el) => [el.textContent, el.classList.contains('is-me')]))).toEqual([
      ['@Ana Restrepo', true],
      ['@Bruno Salazar', false],
    ]);
    // From the keyboard: with the details panel open the row's action bar can rest over the mention.
    await mentions.nth(1).focus();
    await page.keyboard.press('Enter');
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Enviar mensaje' }).waitFor();
    await page.keyboard.press('Escape');
    await page.locator(`${bodyOf(12)} .ref-pill`).click();
    await toast(page, 'No tienes acceso a #Equipo Caribe').waitFor();
    expect(new URL(page.url()).pathname).toBe(`/c/${conv}`);
    await page.context().close();
  });

  it('show 600 bullets and one text block of 700 lines, and 32,000 characters of a 40,000-character body with its download', async () => {
    const page = await openSeeded(browserOf(), bodies);
    await jump(page, 1);
    expect(await page.locator(`${bodyOf(1)} .fmt-bullet`).count()).toBe(600);
    expect(await page.locator(`${bodyOf(1)} .fmt-bullet`).last().textContent()).toBe('• punto 600');
    // The lines left after 600 steps stay one text block, their dashes shown.
    expect(await page.locator(bodyOf(1)).evaluate((el) => /- punto 601\n[^]*- punto 700$/.test(el.textContent!))).toBe(true);
    await jump(page, 2);
    const long = page.locator(bodyOf(2));
    expect(await long.evaluate((el) => el.querySelector('.fmt-text')!.firstChild!.textContent!.length)).toBe(32_000);
    const [download] = await Promise.all([page.waitForEvent('download'), long.locator('.fmt-download', { hasText: 'Descargar mensaje completo' }).click()]);
    expect(download.suggestedFilename()).toBe('mensaje.txt');
    const saved = join(await mkdtemp(join(tmpdir(), 'message-')), 'mensaje.txt');
    await download.saveAs(saved);
    expect((await readFile(saved, 'utf8')).length).toBe(40_000);
    await page.context().close();
  });
});

describe('long bodies in a long history', () => {
  it('open at the last message without the rows chasing each other', async () => {
    const long = 'Texto largo con *marcas* y https://ejemplo.com/ruta enlaces. '.repeat(90);
    const history = Array.from({ length: 60 }, (_, i) => ({ body: i % 10 === 5 ? long : `corto ${i + 1}` }));
    const errors: string[] = [];
    const page = await openSeeded(browserOf(), history, { prepare: async (context) => void context.on('weberror', (e) => errors.push(e.error().message)) });
    await page.locator(row(60)).waitFor();
    await expect.poll(() => page.locator('.conv-list').evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight)).toBeLessThan(2);
    await jump(page, 6);
    expect(await page.locator(`${bodyOf(6)} strong`).count()).toBe(90);
    expect(errors).toEqual([]);
    await page.context().close();
  });
});

describe('system messages', () => {
  it('reach the card slot or line of their kind, and each is a jump target', async () => {
    const { fixtures } = (await control(`/__test/conversations/${conv}/system-fixtures`, { authorId: ids.bruno, reads: { [ids.ana]: 14 } })) as {
      fixtures: { seq: number; shows: string; body: string }[];
    };
    const page = await openChat(browserOf(), conv);
    for (const fixture of fixtures) {
      if (fixture.shows === 'nothing') continue;
      await jump(page, fixture.seq);
      const shown = page.locator(row(fixture.seq));
      if (fixture.shows === 'line') expect(await shown.getAttribute('class'), fixture.body).toContain('msg-system');
      else expect(await shown.getAttribute('data-slot'), fixture.body).toBe(fixture.shows);
    }
    for (const fixture of fixtures.filter((f) => f.shows === 'nothing')) expect(await page.locator(row(fixture.seq)).count(), fixture.body).toBe(0);
    // A line names what it opens: the task, the event, or a call's transcript.
    const openers = async (part: string) => {
      const fixture = fixtures.find((f) => f.body.includes(part))!;
      await jump(page, fixture.seq);
      return page.locator(`${row(fixture.seq)} button`).allTextContents();
    };
    expect(await openers('something.new')).toEqual(['Abrir']);
    expect(await openers('something.else')).toEqual(['Abrir']);
    expect(await openers('call.transcript')).toEqual(['Ver transcripción']);
    const damaged = fixtures.find((f) => f.body.includes('oops'))!;
    expect(await page.locator(`${row(damaged.seq)} .msg-system-text`).textContent()).toBe('Terminó la llamada · 1:05.');
    await page.context().close();
  });
});
