// The double's WhatsApp accounts and chat lists: linking and its steps, the account switches, the chat
// filters and pages, every chat change and organizing again.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerWhatsapp, { waIds } from '../src/routes/whatsapp.js';
import registerMailRequests from '../src/routes/mail-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
router.options = { test: true };
registerWhatsapp(router);
registerMailRequests(router);
let bearer = '';

function ask(method, path, body = {}) {
  const [pathname, query = ''] = path.split('?');
  const found = router.match(method, pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams(query) });
}

const jids = (answer) => answer.chats.map((c) => c.jid);

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('linking an account', () => {
  it('goes pending, then shows a pairing code or a QR picture, then connects; relinking starts again', async () => {
    const made = await ask('POST', '/api/v1/whatsapp/accounts', { label: 'Tienda', kind: 'business', pairPhone: '+57 300 123 4567' });
    assert.equal(made.status, 'pending');
    assert.equal(made.privacyReady, false);
    assert.equal('pairPhone' in made, false);
    const step = (body) => ask('POST', `/__test/whatsapp/accounts/${made.id}/state`, body);
    assert.deepEqual(
      [await step({ status: 'qr', pairingCode: 'ABCD1234' })].map((a) => [a.status, a.pairingCode, a.qr]),
      [['qr', 'ABCD1234', null]],
    );
    await ask('POST', `/api/v1/whatsapp/accounts/${made.id}/relink`, { pairPhone: null });
    const qr = await step({ status: 'qr' });
    assert.equal(qr.pairingCode, null);
    assert.match(qr.qr, /^data:image\/png;base64,/);
    const connected = await step({ status: 'connected', privacyReady: true });
    assert.deepEqual([connected.status, connected.qr, connected.privacyReady], ['connected', null, true]);
    const listed = await ask('GET', '/api/v1/whatsapp/accounts');
    assert.deepEqual([listed.accounts.length, listed.max], [3, 3]);
  });

  it('refuses a fourth account, a short phone and an empty label', async () => {
    assert.deepEqual(failure(() => ask('POST', '/api/v1/whatsapp/accounts', { label: ' ', kind: 'personal' })), { status: 400, code: 'invalid_request' });
    assert.deepEqual(failure(() => ask('POST', '/api/v1/whatsapp/accounts', { label: 'A', kind: 'personal', pairPhone: '300 12' })), { status: 400, code: 'invalid_phone' });
    await ask('POST', '/api/v1/whatsapp/accounts', { label: 'Tres', kind: 'personal', pairPhone: null });
    assert.deepEqual(failure(() => ask('POST', '/api/v1/whatsapp/accounts', { label: 'Cuatro', kind: 'personal' })), { status: 409, code: 'conflict' });
  });

  it('switches sending and sharing, and a removed account takes its chats along', async () => {
    const patched = await ask('PATCH', `/api/v1/whatsapp/accounts/${waIds.anaPersonal}`, { sendEnabled: false });
    assert.equal(patched.sendEnabled, false);
    assert.equal((await ask('PATCH', `/api/v1/whatsapp/accounts/${waIds.anaPersonal}`, { integrationsEnabled: true })).integrationsEnabled, true);
    await ask('DELETE', `/api/v1/whatsapp/accounts/${waIds.anaPersonal}`);
    assert.deepEqual((await ask('GET', '/api/v1/whatsapp/accounts')).accounts.map((a) => a.id), [waIds.anaBusiness]);
    assert.equal((await ask('GET', '/api/v1/whatsapp/chats')).chats.some((c) => c.accountId === waIds.anaPersonal), false);
  });
});

describe('chat lists', () => {
  const cases = [
    ['groups only', 'groups=1', [waIds.chatFamilia]],
    ['one account', `accountId=${waIds.anaBusiness}`, [waIds.chatCliente, waIds.chatProveedor]],
    ['one category', 'category=clientes', [waIds.chatCliente]],
    ['a search, without accents or case', 'q=TEXTILES', [waIds.chatCliente]],
  ];
  for (const [name, query, expected] of cases) {
    it(`filters by ${name}`, async () => {
      assert.deepEqual(jids(await ask('GET', `/api/v1/whatsapp/chats?${query}`)).sort(), [...expected].sort());
    });
  }

  it('hides hidden chats unless asked, and pages with a cursor in list order', async () => {
    await ask('PATCH', `/api/v1/whatsapp/chats/${waIds.anaPersonal}/${waIds.chatBruno}`, { hidden: true });
    assert.equal(jids(await ask('GET', '/api/v1/whatsapp/chats')).includes(waIds.chatBruno), false);
    assert.equal(jids(await ask('GET', '/api/v1/whatsapp/chats?hidden=1')).includes(waIds.chatBruno), true);
    await ask('POST', '/__test/whatsapp/chats', { accountId: waIds.anaPersonal, count: 5 });
    const first = await ask('GET', `/api/v1/whatsapp/chats?accountId=${waIds.anaPersonal}&limit=4`);
    const second = await ask('GET', `/api/v1/whatsapp/chats?accountId=${waIds.anaPersonal}&limit=4&cursor=${first.next}`);
    assert.equal(second.next, null);
    assert.equal(new Set([...jids(first), ...jids(second)]).size, 6);
    assert.deepEqual(first.categories.otros, { total: 5, unread: 0 });
  });

  it('applies every chat field and keeps a category chosen by hand through organizing', async () => {
    const path = `/api/v1/whatsapp/chats/${waIds.anaBusiness}/${waIds.chatProveedor}`;
    const changed = await ask('PATCH', path, {
      category: 'trabajo', pinned: true, integrationsShared: true, readingList: true, linkedConversationId: 'c1', inboxPlace: 'dms', inboxPinned: true,
    });
    assert.deepEqual(
      [changed.category, changed.categoryManual, changed.pinned, changed.integrationsShared, changed.readingList, changed.linkedConversationId, changed.inboxPlace, typeof changed.inboxPinnedAt],
      ['trabajo', true, true, true, true, 'c1', 'dms', 'string'],
    );
    assert.deepEqual(await ask('POST', '/api/v1/whatsapp/organize', {}), { changed: 0 });
    await ask('POST', '/__test/whatsapp/chats', { chats: [{ accountId: waIds.anaBusiness, jid: waIds.chatProveedor, name: 'Empaques SAS', category: 'amigos', suggestedCategory: 'otros' }] });
    assert.deepEqual(await ask('POST', '/api/v1/whatsapp/organize', {}), { changed: 1 });
    assert.deepEqual(failure(() => ask('PATCH', path, { inboxPlace: 'auto2' })), { status: 400, code: 'invalid_request' });
    const cleared = await ask('PATCH', path, { category: null });
    assert.deepEqual([cleared.category, cleared.categoryManual], ['otros', false]);
  });
});
