// The frame at the window sizes people use, read as element boxes rather than pixels: nothing of
// the rail is cut, no control lies outside the window, dialogs keep their actions in view, and a
// narrow conversation has a way back. Also the screens' small promises found on the way.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { es } from '../src/frame/i18n/dictionaries';
import { en } from '../src/frame/i18n/englishTexts';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { startService, type RunningService } from './support/service';
import { pagePath, resetService, serviceUrl, waitForPath } from './frame-support';
import { ids, layoutPage } from './layout-support';

// Besides the test fixture, a double of its own seeded with the lived-in demo, as `./dev run` shows it.
let demo: RunningService;
beforeAll(async () => {
  demo = await startService(['--demo']);
});
afterAll(() => demo?.stop());
withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());

interface Box {
  what: string;
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The boxes of what the window shows: every rail item and the rail's scrolling column, and every
 * control whose box is not scrolled out of sight, cut to the scrolling areas it sits in.
 */
function windowBoxes(page: Page) {
  return page.evaluate(() => {
    const describe = (el: Element) => `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${(el.getAttribute('aria-label') ?? el.textContent ?? '').trim().slice(0, 30)}"`;
    const boxOf = (el: Element, what = describe(el)) => {
      const r = el.getBoundingClientRect();
      return { what, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const shown = (el: Element) => {
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
    };
    const controls: Box[] = [];
    for (const el of document.querySelectorAll('button, a[href], input:not([type="hidden"]), textarea, select, [role="button"]')) {
      if (!shown(el)) continue;
      let { left, top, right, bottom } = el.getBoundingClientRect();
      for (let up = el.parentElement; up; up = up.parentElement) {
        const style = getComputedStyle(up);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        const clip = up.getBoundingClientRect();
        left = Math.max(left, clip.left);
        top = Math.max(top, clip.top);
        right = Math.min(right, clip.right);
        bottom = Math.min(bottom, clip.bottom);
      }
      if (right - left >= 1 && bottom - top >= 1) controls.push({ what: describe(el), left, top, right, bottom });
    }
    const column = document.querySelector('.rail-items');
    return {
      width: innerWidth,
      height: innerHeight,
      railItems: [...document.querySelectorAll('.rail .rail-item')].filter(shown).map((el) => boxOf(el)),
      railColumn: column && shown(column) ? { ...boxOf(column, 'rail column'), overflow: column.scrollHeight - column.clientHeight } : null,
      controls,
    };
  });
}

const inside = (box: Box, outer: { left: number; top: number; right: number; bottom: number }) =>
  box.left >= outer.left - 0.5 && box.top >= outer.top - 0.5 && box.right <= outer.right + 0.5 && box.bottom <= outer.bottom + 0.5;

async function expectNothingCut(page: Page, width: number, height: number) {
  const boxes = await windowBoxes(page);
  const windowBox = { left: 0, top: 0, right: width, bottom: height };
  expect([boxes.width, boxes.height]).toEqual([width, height]);
  expect(boxes.controls.filter((box) => !inside(box, windowBox))).toEqual([]);
  if (width > 860) {
    expect(boxes.railItems.length).toBeGreaterThan(8);
    expect(boxes.railColumn?.overflow).toBe(0);
    expect(boxes.railItems.filter((box) => !inside(box, windowBox))).toEqual([]);
    const column = boxes.railColumn!;
    const inColumn = boxes.railItems.filter((box) => box.top < column.bottom && box.bottom > column.top);
    expect(inColumn.filter((box) => !inside(box, column))).toEqual([]);
  } else {
    expect(boxes.railItems).toEqual([]);
  }
  return boxes;
}

async function openConversation(page: Page, id: string) {
  await page.evaluate((path) => {
    history.pushState(null, '', path);
    dispatchEvent(new PopStateEvent('popstate'));
  }, `/c/${id}`);
  await page.locator('.conv .composer textarea').first().waitFor();
}

const profileDialog = (page: Page) => page.locator('.modal[aria-label="Tu perfil"]');

async function openProfile(page: Page, width: number) {
  if (width > 860) {
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Editar perfil' }).click();
  } else {
    await page.locator('.tabs a, .tabs button').last().click();
    await page.locator('.settings-page button', { hasText: 'Editar perfil' }).click();
  }
  await profileDialog(page).waitFor();
}

describe('the frame at common window sizes', () => {
  it.each([
    ['the fixture', 1440, 900],
    ['the fixture', 1280, 720],
    ['the fixture', 390, 844],
    ['the demo', 1440, 900],
    ['the demo', 1280, 720],
    ['the demo', 390, 844],
  ])('with %s at %i × %i cuts no rail item and shows every control inside the window, at home and in a conversation', async (seed, width, height) => {
    const page = await layoutPage(browser, { width, height, base: seed === 'the demo' ? demo.url : undefined });
    await page.locator('.main h1').first().waitFor();
    await expectNothingCut(page, width, height);
    // The first conversation waiting on the today screen.
    await page.locator('.main .conv-card').first().click();
    await page.locator('.conv .composer textarea').first().waitFor();
    const boxes = await expectNothingCut(page, width, height);
    const back = boxes.controls.filter((box) => box.what.includes('conv-back'));
    expect(back).toHaveLength(width > 860 ? 0 : 1);
    await page.context().close();
  });

  it('lays the rail out again at a larger text size without cutting an item', async () => {
    const page = await layoutPage(browser, { width: 1440, height: 900, textSize: '1.25' });
    await expectNothingCut(page, 1440, 900);
    await page.context().close();
  });

  it.each([
    [1440, 900],
    [390, 844],
  ])('at %i × %i keeps the profile dialog’s Save inside the window', async (width, height) => {
    const page = await layoutPage(browser, { width, height });
    await openProfile(page, width);
    const save = profileDialog(page).locator('button', { hasText: /^Guardar$/ });
    const box = (await save.boundingBox())!;
    expect(box.y).toBeGreaterThanOrEqual(0);
    expect(box.y + box.height).toBeLessThanOrEqual(height);
    // Scrolled to its end, the dialog still shows Save inside the window, above nothing.
    await profileDialog(page).evaluate((el) => el.scrollTo(0, el.scrollHeight));
    const after = (await save.boundingBox())!;
    expect(after.y + after.height).toBeLessThanOrEqual(height);
    const onTop = await save.evaluate((el) => {
      const r = el.getBoundingClientRect();
      return el.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
    });
    expect(onTop).toBe(true);
    await page.context().close();
  });

  it('a narrow conversation goes back to the list it was opened from', async () => {
    const page = await layoutPage(browser, { width: 390, height: 844 });
    for (const [list, id] of [['/dms', ids.convDirect], ['/grupos', ids.convOps]]) {
      await page.evaluate((path) => {
        history.pushState(null, '', path);
        dispatchEvent(new PopStateEvent('popstate'));
      }, list);
      await openConversation(page, id);
      await page.getByRole('button', { name: 'Volver' }).click();
      await waitForPath(page, list);
    }
    await page.context().close();
  });
});

describe('screens of the frame', () => {
  it('pads every card of the settings page off its left border', async () => {
    const page = await layoutPage(browser, { width: 1280, height: 720 });
    await page.evaluate(() => {
      history.pushState(null, '', '/ajustes');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    await page.locator('[data-testid="storage-usage"]').waitFor();
    const bare = await page.locator('.settings-page .card').evaluateAll((cards) =>
      cards
        .map((card) => {
          const left = card.getBoundingClientRect().left;
          const lefts = [...card.children].map((child) => child.getBoundingClientRect()).filter((r) => r.width > 0).map((r) => r.left);
          const first = Math.min(...lefts);
          return { card: card.className, gap: first - left };
        })
        .filter((c) => !(c.gap >= 10)),
    );
    expect(bare).toEqual([]);
    await page.context().close();
  });

  it('says why a one-letter name cannot be saved', async () => {
    const page = await layoutPage(browser, { width: 1280, height: 800 });
    await openProfile(page, 1280);
    const name = profileDialog(page).locator('label', { hasText: 'Tu nombre' }).locator('input');
    expect(await profileDialog(page).getByText(es['profile.nameShort']).count()).toBe(0);
    await name.fill('A');
    await profileDialog(page).getByText(es['profile.nameShort']).waitFor();
    expect(await profileDialog(page).locator('button', { hasText: /^Guardar$/ }).isDisabled()).toBe(true);
    await name.fill('Ana R');
    expect(await profileDialog(page).getByText(es['profile.nameShort']).count()).toBe(0);
    expect(en['profile.nameShort']).toBe('Your name needs at least 2 characters.');
    await page.context().close();
  });

  it('a chat opened from the sidebar search gets the cursor in its composer', async () => {
    const page = await layoutPage(browser, { width: 1280, height: 800 });
    const field = page.locator('.side .search-field input');
    await field.fill('Operaciones');
    await page.locator('.quick-results').waitFor();
    await field.press('Enter');
    await waitForPath(page, `/c/${ids.convOps}`);
    await page.waitForFunction(() => document.activeElement?.matches('.composer textarea') ?? false, undefined, { timeout: 20_000 });
    await page.context().close();
  });

  it('gives my own people card a message button, which opens my notes', async () => {
    const page = await layoutPage(browser, { width: 1280, height: 800 });
    await page.evaluate(() => {
      history.pushState(null, '', '/participantes');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    const mine = page.locator('.person-card', { hasText: `(${es['self.you']})` });
    await mine.waitFor();
    await service().clearRequests();
    await mine.locator('button', { hasText: `✉ ${es['people.sendMessage']}` }).click();
    await page.waitForFunction(() => location.pathname.startsWith('/c/'));
    const asked = (await service().requests('/api/v1/')).filter((r) => r.method === 'POST').map((r) => r.url);
    expect(asked).toEqual(['/api/v1/me/notes']);
    await page.locator('h1.conv-title', { hasText: new RegExp(`^${es['self.title']}$`) }).waitFor();
    await page.context().close();
  });
});

const OUTSIDE_AI = 'http://127.0.0.1:9';
const consentPath = (state: string | null) => {
  const query = new URLSearchParams({
    response_type: 'code',
    client_id: 'mcp-client-demo',
    redirect_uri: `${OUTSIDE_AI}/callback`,
    code_challenge: 'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM',
    code_challenge_method: 'S256',
  });
  if (state !== null) query.set('state', state);
  return `/autorizar-ia?${query}`;
};

describe('the outside-AI consent screen', () => {
  it('shows the logo in the sign-in style and refuses a request without state with state null', async () => {
    const page = await layoutPage(browser, {
      width: 1280,
      height: 800,
      // The outside AI's own page, where a cancel sends the browser.
      prepare: async (context) => {
        await context.route(`${OUTSIDE_AI}/**`, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<p>back at the AI</p>' }));
      },
    });
    await page.goto(serviceUrl() + consentPath(null));
    const deny = page.getByRole('button', { name: es['mcpAuth.deny'] });
    await deny.waitFor();
    const logo = (await page.locator('.auth-card > img').boundingBox())!;
    expect(Math.round(logo.width)).toBe(260);
    expect(Math.round(logo.height)).toBe(Math.round((260 * 48) / 110));
    await service().clearRequests();
    await deny.click();
    await page.waitForURL(`${OUTSIDE_AI}/callback?**`);
    const [refusal] = await service().requests('/api/v1/mcp-oauth/deny');
    expect(refusal.body).toEqual({ clientId: 'mcp-client-demo', redirectUri: `${OUTSIDE_AI}/callback`, state: null });
    expect(pagePath(page)).toBe('/callback?error=access_denied');
    await page.context().close();
  });
});
