// The WhatsApp screen in Chromium against the double: the account list the panes share, linking a number
// step by step, the guarded switches, the organizer's filters and search, the placement menu, and an
// account whose privacy synchronizes again.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { installStoppedClock } from './support/clock';
import { double } from './support/double';
import { authControls, idleLoadsDone, login, people, wa, waitInPage } from './support/session';
import { openHarness } from './support/harness';
import { control, resetService, serviceUrl } from './frame-support';
import { layoutPage } from './layout-support';
import { socketConnected } from './support/socket';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
const accountsPath = '/api/v1/whatsapp/accounts';
const amigos = { pinned: '573150000001@s.whatsapp.net', plain: '573150000002@s.whatsapp.net' };

async function accountGets(): Promise<number> {
  return (await service().requests(accountsPath)).filter((r) => r.method === 'GET' && r.url === accountsPath).length;
}

async function chatQueries(): Promise<Record<string, string>[]> {
  const sent = await service().requests('/api/v1/whatsapp/chats');
  return sent
    .map((r) => ({ method: r.method, url: new URL(r.url, serviceUrl()) }))
    .filter((r) => r.method === 'GET' && r.url.pathname === '/api/v1/whatsapp/chats' && !r.url.searchParams.has('marker'))
    .map((r) => Object.fromEntries(r.url.searchParams));
}

const linkStep = (accountId: string, body: Record<string, unknown>) => control(`/__test/whatsapp/accounts/${accountId}/state`, body);
const card = (page: Page, accountId: string) => page.locator(`.wa-account[data-wa-account="${accountId}"]`);
const chatCard = (page: Page, accountId: string, jid: string) => page.locator(`.wa-chat-card[data-wa-chat="${accountId}:${jid}"]`);
const shownChats = (page: Page) => page.locator('.wa-chat-card .wa-chat-name').allTextContents();
const toasts = (page: Page) => page.locator('.toast > span').allTextContents();

/** A round trip of the page through the double, so that anything the page sent before it has arrived. */
const roundTrip = (page: Page) => page.evaluate(() => fetch('/api/v1/whatsapp/chats?marker=1', { credentials: 'include' }).then(() => undefined));

/**
 * A signed-in page on /whatsapp. With `stoppedClock` the clock stops before the screen mounts (the
 * page moves there without reloading), so every timer of the screen runs only when the test says.
 */
async function whatsAppPage({ stoppedClock = false } = {}): Promise<Page> {
  const page = await layoutPage(browser);
  if (stoppedClock) {
    await installStoppedClock(page);
    await page.evaluate(() => {
      history.pushState(null, '', '/whatsapp');
      dispatchEvent(new PopStateEvent('popstate'));
    });
  } else {
    await page.goto(new URL('/whatsapp', page.url()).href);
  }
  await card(page, wa.personal).waitFor();
  await chatCard(page, wa.personal, wa.chatBruno).waitFor();
  return page;
}

describe('the account list the panes share', () => {
  async function harnessPage(): Promise<Page> {
    const { page } = await openHarness(browser, serviceUrl());
    await login(page, people.ana.email);
    await idleLoadsDone(service().requests);
    await service().clearRequests();
    return page;
  }

  it('serves two panes asking together with one request and a third 59 s later with none', async () => {
    const page = await harnessPage();
    await installStoppedClock(page);
    const lists = await page.evaluate(async () => {
      const both = await Promise.all([window.harness!.loadWaAccountsShared(), window.harness!.loadWaAccountsShared()]);
      return both.map((accounts) => accounts.map((a) => a.id));
    });
    expect(lists).toEqual([[wa.personal, wa.business], [wa.personal, wa.business]]);
    expect(await accountGets()).toBe(1);

    await page.clock.runFor(59_000);
    expect(await page.evaluate(async () => (await window.harness!.loadWaAccountsShared()).length)).toBe(2);
    await roundTrip(page);
    expect(await accountGets()).toBe(1);
  });

  it('asks again after a privacy event, and fails an answer under way with "WhatsApp privacy changed"', async () => {
    const page = await harnessPage();
    await page.evaluate(() => window.harness!.loadWaAccountsShared());
    const held = await service().script({ method: 'GET', path: accountsPath, hold: true });
    await page.evaluate(() => {
      const w = window as unknown as { outcome?: string };
      void window.harness!.loadWaAccountsShared(true).then(
        () => (w.outcome = 'listed'),
        (e: Error) => (w.outcome = e.message),
      );
    });
    await service().held(held.id);
    const privacyEvents = () => page.evaluate(() => window.clientStore!.getState().waPrivacy?.['wa-ana-personal']?.epoch ?? 0);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatFamilia] });
    await expect.poll(privacyEvents).toBe(1);
    await service().release(held.id);
    expect(await waitInPage(page, () => (window as unknown as { outcome?: string }).outcome)).toBe('WhatsApp privacy changed');

    // The kept list went with the event: the next caller asks the service.
    const next = await page.evaluate(async () => (await window.harness!.loadWaAccountsShared()).map((a) => a.id));
    expect(next).toEqual([wa.personal, wa.business]);
    expect(await accountGets()).toBe(3);
  });
});

describe('linking a number', () => {
  it('polls every 3 s while linking, shows the pairing code, the QR picture, then stops once connected', async () => {
    const page = await whatsAppPage({ stoppedClock: true });
    await page.getByRole('button', { name: '＋ Conectar WhatsApp' }).first().click();
    const dialog = page.getByRole('dialog', { name: 'Conectar WhatsApp' });
    // Someone with a personal number links a business one next.
    expect(await dialog.getByRole('radio', { name: /WhatsApp Business/ }).getAttribute('aria-checked')).toBe('true');

    await service().script({ method: 'POST', path: accountsPath, status: 409, error: { code: 'conflict', message: 'No more accounts' } });
    await dialog.getByRole('button', { name: 'Empezar' }).click();
    await expect.poll(() => dialog.getByRole('alert').textContent()).toBe('No more accounts');

    await dialog.getByRole('button', { name: 'Empezar' }).click();
    await dialog.waitFor({ state: 'detached' });
    const created = (await service().requests(accountsPath)).filter((r) => r.method === 'POST').at(-1)!;
    expect(created.body).toEqual({ label: 'Business', kind: 'business', pairPhone: null });
    const id = `wa-${people.ana.id}-1`;
    await expect.poll(() => card(page, id).locator('.wa-account-status').textContent()).toBe('Preparando · Sincronizando privacidad');

    await roundTrip(page);
    const before = await accountGets();
    await page.clock.runFor(3000);
    await expect.poll(accountGets).toBe(before + 1);
    await page.clock.runFor(3000);
    await expect.poll(accountGets).toBe(before + 2);

    await linkStep(id, { status: 'qr', pairingCode: 'ABCD1234' });
    await expect.poll(() => card(page, id).locator('[data-pairing-code]').textContent()).toBe('ABCD-1234');
    expect(await card(page, id).locator('ol li').allTextContents()).toEqual([
      'Abre WhatsApp Business en tu teléfono.',
      'Ve a Ajustes › Dispositivos vinculados › Vincular un dispositivo.',
      'Elige «Vincular con el número de teléfono» y escribe este código.',
    ]);
    await linkStep(id, { status: 'qr', pairingCode: null });
    await expect.poll(() => card(page, id).getByRole('img', { name: 'Código QR para vincular WhatsApp' }).getAttribute('src')).toMatch(/^data:image\/png/);

    await linkStep(id, { status: 'connected', privacyReady: true, phone: '573011234567', pushName: 'Tienda' });
    await expect.poll(() => card(page, id).locator('.wa-account-status').textContent()).toBe('Conectado · 0 chats · 0 grupos');
    expect(await page.getByRole('button', { name: '＋ Conectar WhatsApp' }).count()).toBe(0);
    await roundTrip(page);
    const settled = await accountGets();
    await page.clock.runFor(9000);
    await roundTrip(page);
    expect(await accountGets()).toBe(settled);
  });

  it('links by phone number once it holds 8 digits, and relinks an expired account with the number as typed', async () => {
    const page = await whatsAppPage();
    await page.getByRole('button', { name: '＋ Conectar WhatsApp' }).first().click();
    const dialog = page.getByRole('dialog', { name: 'Conectar WhatsApp' });
    await dialog.getByRole('radio', { name: /Tu número personal/ }).click();
    await dialog.getByRole('button', { name: 'Con número de teléfono' }).click();
    const phone = dialog.getByRole('textbox', { name: /Número de teléfono/ });
    const start = dialog.getByRole('button', { name: 'Empezar' });
    await phone.fill('+57 300 12');
    expect(await start.isDisabled()).toBe(true);
    await phone.pressSequentially('3');
    await start.click();
    await dialog.waitFor({ state: 'detached' });
    const posts = async () => (await service().requests(accountsPath)).filter((r) => r.method === 'POST').map((r) => ({ url: r.url, body: r.body }));
    expect(await posts()).toEqual([{ url: accountsPath, body: { label: 'Personal', kind: 'personal', pairPhone: '+57 300 123' } }]);

    await linkStep(wa.business, { status: 'expired' });
    const business = card(page, wa.business);
    await business.getByRole('button', { name: 'Usar número de teléfono' }).click();
    await business.getByRole('textbox', { name: 'Número de teléfono' }).fill('+57 301 666 5544');
    await business.getByRole('button', { name: 'Pedir un código nuevo' }).click();
    await expect.poll(() => business.locator('.wa-account-status').textContent()).toBe('Preparando');
    expect((await posts()).at(-1)).toEqual({ url: `${accountsPath}/${wa.business}/relink`, body: { pairPhone: '+57 301 666 5544' } });
  });

  it.each([
    { status: 'reconnecting', polls: true, line: 'Reconectando · Code timed out' },
    { status: 'expired', polls: false, line: 'Código vencido · Code timed out' },
    { status: 'logged_out', polls: false, line: 'Sesión cerrada · Code timed out' },
  ])('an account $status shows "$line" and polls: $polls', async ({ status, polls, line }) => {
    const page = await whatsAppPage({ stoppedClock: true });
    await linkStep(wa.business, { status, lastError: 'Code timed out' });
    await expect.poll(() => card(page, wa.business).locator('.wa-account-status').textContent()).toBe(line);
    expect(await card(page, wa.business).getByRole('button', { name: 'Pedir un código nuevo' }).count()).toBe(polls ? 0 : 1);
    await roundTrip(page);
    const before = await accountGets();
    await page.clock.runFor(3000);
    await roundTrip(page);
    expect(await accountGets()).toBe(polls ? before + 1 : before);
  });
});

describe('the account switches', () => {
  it('turning on "Responder desde tolmur" and cancelling sends no change but reloads the accounts', async () => {
    const page = await whatsAppPage();
    const reply = card(page, wa.personal).getByRole('checkbox', { name: /Responder desde tolmur/ });
    await reply.click();
    await expect.poll(() => toasts(page)).toContain('tolmur vuelve a solo leer');
    await expect.poll(() => reply.isChecked()).toBe(false);
    await service().clearRequests();

    const asked: string[] = [];
    page.once('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.dismiss();
    });
    await reply.click();
    await expect.poll(accountGets).toBe(1);
    expect(asked[0]).toMatch(/^Con «Responder desde tolmur» lo que escribas en tolmur saldrá desde tu WhatsApp \(Ana personal\)/);
    expect((await service().requests(accountsPath)).filter((r) => r.method === 'PATCH')).toEqual([]);
    expect(await reply.isChecked()).toBe(false);
  });
});

describe('the organizer', () => {
  it('keeps a pinned "amigos" chat with the work-only filter on, for the whole page', async () => {
    await control('/__test/whatsapp/chats', {
      chats: [
        { accountId: wa.personal, jid: amigos.pinned, name: 'Parche del fútbol', category: 'amigos', pinned: true },
        { accountId: wa.personal, jid: amigos.plain, name: 'Amigos del colegio', category: 'amigos' },
      ],
    });
    const page = await whatsAppPage();
    await chatCard(page, wa.personal, amigos.plain).waitFor();
    await page.getByRole('button', { name: /^Solo trabajo/ }).click();
    await expect.poll(() => shownChats(page)).toEqual(['📌 Parche del fútbol', 'Bruno Salazar', 'Textiles del Norte']);
    expect(await page.evaluate(() => localStorage.getItem('tolmur:wa-work-only'))).toBe('1');
    await page.reload();
    await chatCard(page, wa.personal, amigos.pinned).waitFor();
    expect(await shownChats(page)).toEqual(['📌 Parche del fútbol', 'Bruno Salazar', 'Textiles del Norte']);
  });

  it('asks for the chosen account, category, groups and hidden chats, leaving out what is not chosen', async () => {
    const page = await whatsAppPage();
    // The socket's first connection reloads the list once with no filter; it may land after the clearing.
    await socketConnected(page);
    await roundTrip(page);
    await service().clearRequests();
    /** The queries from the first one with a filter on. */
    const filtered = async () => {
      const queries = await chatQueries();
      return queries.slice(Math.max(0, queries.findIndex((q) => Object.keys(q).length > 0)));
    };
    await page.getByRole('combobox', { name: 'Cuenta' }).selectOption(wa.business);
    await page.locator('.wa-tab[data-category="clientes"]').click();
    await page.getByRole('button', { name: 'Solo grupos' }).click();
    await page.getByRole('checkbox', { name: 'Mostrar ocultos' }).check();
    await expect.poll(filtered).toEqual([
      { accountId: wa.business },
      { accountId: wa.business, category: 'clientes' },
      { accountId: wa.business, category: 'clientes', groups: '1' },
      { accountId: wa.business, category: 'clientes', groups: '1', hidden: '1' },
    ]);
    await page.getByRole('button', { name: /^Todos \d/ }).click();
    await page.getByRole('combobox', { name: 'Cuenta' }).selectOption('');
    await expect.poll(async () => (await chatQueries()).at(-1)).toEqual({ groups: '1', hidden: '1' });
  });

  it('loads a search 250 ms after the last key, and at once when it is cleared', async () => {
    const page = await whatsAppPage({ stoppedClock: true });
    await service().clearRequests();
    const search = page.getByRole('searchbox', { name: 'Buscar chats' });
    await search.pressSequentially('Te');
    await page.clock.runFor(200);
    await search.pressSequentially('xt');
    await page.clock.runFor(200);
    await page.clock.runFor(50);
    await expect.poll(() => shownChats(page)).toEqual(['Textiles del Norte']);
    expect(await chatQueries()).toEqual([{ q: 'Text' }]);

    await search.fill('');
    await expect.poll(chatQueries).toEqual([{ q: 'Text' }, {}]);
    await expect.poll(() => shownChats(page)).toHaveLength(4);
  });

  it('offers a direct chat "A Chats" as suggested first and moves it to Grupos, a group "A Grupos" first', async () => {
    const page = await whatsAppPage();
    const bruno = chatCard(page, wa.personal, wa.chatBruno);
    const submenu = async (jid: string) => {
      await chatCard(page, wa.personal, jid).getByRole('button', { name: 'Abrir', exact: true }).click();
      await page.locator('.ctx-menu').first().getByRole('menuitem', { name: /Llevar a tolmur/ }).click();
      const items = page.locator('.ctx-menu').nth(1).getByRole('menuitem');
      await items.first().waitFor();
      return items;
    };
    const direct = await submenu(wa.chatBruno);
    expect(await direct.allTextContents()).toEqual(['✓A Chats · sugerido', 'A Grupos']);
    await direct.nth(1).click();
    await expect.poll(() => toasts(page)).toContain('Chat llevado a tolmur');
    await expect.poll(() => bruno.locator('.wa-tag-place').textContent()).toBe('⤴ Grupos');
    const patch = (await service().requests('/api/v1/whatsapp/chats/')).filter((r) => r.method === 'PATCH').map((r) => r.body);
    expect(patch).toEqual([{ inboxPlace: 'groups' }]);

    const group = await submenu(wa.chatFamilia);
    expect(await group.allTextContents()).toEqual(['★A Grupos · sugerido', 'A Chats']);
  });

  it('moves a chat to a category by hand, and organizing again leaves it and says how many changed', async () => {
    await control('/__test/whatsapp/chats', {
      chats: [{ accountId: wa.business, jid: amigos.plain, name: 'Compras mayoristas', category: 'amigos', suggestedCategory: 'clientes' }],
    });
    const page = await whatsAppPage();
    const empaques = chatCard(page, wa.business, '573207778899@s.whatsapp.net');
    const chooser = empaques.getByRole('combobox', { name: 'Categoría' });
    expect(await chooser.getAttribute('title')).toBe('Categoría sugerida');
    await chooser.selectOption('trabajo');
    await expect.poll(() => chooser.getAttribute('title')).toBe('Categoría elegida a mano');
    const trabajo = page.locator('.wa-tab[data-category="trabajo"]');
    // The total, then the unread count of the category: Bruno's chat.
    await expect.poll(() => trabajo.textContent()).toBe('💼 Trabajo 21');
    expect(await trabajo.locator('.pill').textContent()).toBe('1');

    await page.getByRole('button', { name: 'Reorganizar' }).click();
    await expect.poll(() => toasts(page)).toContain('Listo: 1 chats cambiaron de categoría');
    await expect.poll(() => chatCard(page, wa.business, amigos.plain).getByRole('combobox').inputValue()).toBe('clientes');
    expect(await chooser.inputValue()).toBe('trabajo');
  });

  it('toasts a failed category change and keeps the list', async () => {
    const page = await whatsAppPage();
    await service().script({ method: 'PATCH', path: '/api/v1/whatsapp/chats/*', status: 500, error: { code: 'internal', message: 'El servicio no pudo guardar' } });
    await chatCard(page, wa.personal, wa.chatBruno).getByRole('combobox', { name: 'Categoría' }).selectOption('otros');
    await expect.poll(() => toasts(page)).toContain('El servicio no pudo guardar');
    expect(await shownChats(page)).toHaveLength(4);
  });
});

describe('an account whose privacy synchronizes again', () => {
  it('shows "Sincronizando privacidad" from the reset until the account list reports it ready', async () => {
    const page = await whatsAppPage();
    const status = card(page, wa.personal).locator('.wa-account-status');
    await linkStep(wa.personal, { privacyReady: false });
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, reset: true });
    await expect.poll(() => page.locator('.wa-sync').textContent()).toBe('Sincronizando privacidad');
    expect(await status.textContent()).toBe('Conectado · Sincronizando privacidad');
    await expect.poll(() => chatCard(page, wa.personal, wa.chatBruno).count()).toBe(0);
    expect(await chatCard(page, wa.business, wa.chatCliente).count()).toBe(1);

    await linkStep(wa.personal, { privacyReady: true });
    await expect.poll(() => status.textContent()).toBe('Conectado · 1 chat · 1 grupo');
    expect(await page.locator('.wa-sync').count()).toBe(0);
    await chatCard(page, wa.personal, wa.chatBruno).waitFor();
  });
});

describe('a chat among the conversations', () => {
  it('shows its account and preview, offers its menu, and opens read; it leaves the list once private', async () => {
    const page = await layoutPage(browser);
    const row = page.locator(`.side-conv.is-wa[data-wa="wa:${wa.personal}:${wa.chatBruno}"]`);
    await row.waitFor();
    expect(await row.locator('.side-conv-sub').textContent()).toBe('WhatsApp · Ana personal');
    expect(await row.locator('.conv-preview').textContent()).toBe('¿Ya salió el camión?');
    expect(await row.locator('.pill').textContent()).toBe('2');

    await row.click({ button: 'right' });
    const items = page.locator('.ctx-menu').first().getByRole('menuitem');
    expect(await items.allTextContents()).toEqual(['📌Fijar en tolmur', '📌Fijar en WhatsApp', '👥Mover a Grupos', '✆Abrir en WhatsApp', '⤺Quitar de tolmur']);
    await items.nth(2).click();
    await expect.poll(() => toasts(page)).toEqual([]);
    const patches = async () => (await service().requests('/api/v1/whatsapp/chats/')).filter((r) => r.method === 'PATCH').map((r) => r.body);
    await expect.poll(patches).toEqual([{ inboxPlace: 'groups' }]);

    await row.click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/whatsapp/${wa.personal}/${encodeURIComponent(wa.chatBruno)}`);
    expect(await row.locator('.pill').count()).toBe(0);

    await authControls(serviceUrl()).makeChatPrivate(wa.personal, wa.chatBruno);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await expect.poll(() => row.count()).toBe(0);
  });
});
