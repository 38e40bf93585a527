// How rows are drawn and filtered: continuations of one author, the day separators, task activity
// hidden unless jumped to, a first unread in a topic choosing that topic, and the next pending topic.
import { describe, expect, it } from 'vitest';
import { conversationBrowser, ids, openAt, seed } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const row = (seq: number) => `#msg-${conv}-${seq}`;
const MIN = 60_000;

describe('rows', () => {
  // The message's seq, what sets it apart from the one before it, and whether it continues it.
  const table: [number, string, boolean][] = [
    [2, 'another day', false],
    [3, 'same author 4 minutes later', true],
    [4, '6 minutes later', false],
    [5, 'a reply', false],
    [6, 'a forward', false],
    [8, 'the first unread, after a hidden task line', false],
  ];

  it('groups by the rules of the table, separates days and hides task activity unless jumped to', async () => {
    const t0 = new Date();
    t0.setHours(12, 0, 0, 0);
    const at = (minutes: number) => new Date(t0.getTime() + minutes * MIN).toISOString();
    const bruno = (minutes: number, extra = {}) => ({ authorId: ids.bruno, body: `a las ${minutes}`, createdAt: at(minutes), ...extra });
    await seed(conv, {
      messages: [
        bruno(-24 * 60),
        bruno(0),
        bruno(4),
        bruno(10),
        bruno(11, { replyTo: 'otro' }),
        bruno(12, { forwarded: { source: 'brondix', author: 'Carla' } }),
        { kind: 'system', authorId: ids.bruno, body: '{"k":"issue.moved","issueId":"i1","title":"Revisar"}', createdAt: at(12) },
        bruno(13),
      ],
      reads: { [ids.ana]: 7 },
    });
    // Every row ever drawn as a continuation, from the first one on: the opening must not draw a row
    // one way and then the other.
    const recordContinuations = () => {
      const seen = new Set<string>();
      (window as unknown as { continued: Set<string> }).continued = seen;
      new MutationObserver(() => document.querySelectorAll('.cont[id^="msg-"]').forEach((el) => seen.add(el.id))).observe(document, {
        subtree: true,
        childList: true,
        attributes: true,
        attributeFilter: ['class'],
      });
    };
    const page = await openAt(browserOf(), `/c/${conv}`, { prepare: async (context) => void (await context.addInitScript(recordContinuations)) });
    await page.waitForSelector(row(8));
    for (const [seq, why, cont] of table) {
      expect(await page.locator(`${row(seq)}.cont`).count(), why).toBe(cont ? 1 : 0);
    }
    const continued = await page.evaluate(() => [...(window as unknown as { continued: Set<string> }).continued].sort());
    expect(continued, 'rows ever drawn as continuations').toEqual([row(3).slice(1)]);
    expect(await page.locator('.conv-day').allTextContents()).toEqual(['Ayer', 'Hoy']);
    expect(await page.locator(row(7)).count()).toBe(0);
    await page.evaluate((path) => {
      history.pushState(null, '', path);
      window.dispatchEvent(new Event('tolmur:navigate'));
    }, `/c/${conv}?m=7`);
    await page.waitForSelector(`${row(7)}.is-highlight`);
    await page.context().close();
  });

  it('opens on the topic of the first unread and, once it is read, offers the general unread', async () => {
    const topics = [{ id: 'topic-t', name: 'Tarifas' }, { id: 'topic-u', name: 'Urgente' }];
    const body = (n: number, topicId?: string) => ({ authorId: ids.bruno, body: `mensaje ${n}`, ...(topicId ? { topicId } : {}) });
    await seed(conv, { messages: [body(1), body(2), body(3, 'topic-u'), body(4), body(5, 'topic-t'), body(6), body(7)], reads: { [ids.ana]: 4 }, topics });
    // The topics' answer is held until the rows are drawn: the rows must not wait for it to be filtered.
    let releaseTopics = () => {};
    const topicsHeld = new Promise<void>((release) => (releaseTopics = release));
    const page = await openAt(browserOf(), `/c/${conv}`, {
      prepare: async (context) => {
        await context.route(`**/api/v1/conversations/${conv}/topics`, async (route) => {
          if (route.request().method() === 'GET') await topicsHeld;
          await route.fallback();
        });
      },
    });
    await page.waitForSelector(row(5));
    for (const hidden of [1, 3, 6, 7]) expect(await page.locator(row(hidden)).count(), 'before the topics are known').toBe(0);
    releaseTopics();
    const next = page.locator('.conv-jump-topic');
    await next.waitFor();
    expect(await next.textContent()).toBe('General: 2 sin leer');
    await next.click();
    await page.waitForSelector(row(7));
    expect(await page.locator(row(5)).count()).toBe(0);
    expect(await page.locator(row(3)).count()).toBe(0);
    await page.context().close();
  });
});
