// The live mailbox as the mail screen reads it: pages of 50 with a cursor, the filters, details and
// HTML as stored, and the consent trip bound to the browser's proof.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { beforeEach, describe, it } from 'node:test';
import { ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMailbox from '../src/routes/mailbox.js';
import registerMailRequests from '../src/routes/mail-requests.js';
import registerMessages from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
registerMailbox(app);
let bearer = '';

function ask(method, path, body = {}) {
  const url = new URL(path, 'http://double');
  const found = router.match(method, url.pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, path: url.pathname, headers: { authorization: `Bearer ${bearer}`, host: '127.0.0.1:9' }, query: url.searchParams });
}

const list = (query) => ask('GET', `/api/v1/mail/messages?${new URLSearchParams(query)}`);

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(ids.ana, { platform: 'web' }).tokens.accessToken;
});

describe('mail list', () => {
  it('pages the 120 inbox messages of each provider by 50', () => {
    for (const provider of ['google', 'microsoft']) {
      const first = list({ provider, category: 'any' });
      assert.equal(first.items.length, 50);
      const second = list({ provider, category: 'any', page: first.nextPage });
      const third = list({ provider, category: 'any', page: second.nextPage });
      assert.equal(third.items.length, 20);
      assert.equal(third.nextPage, null);
      const all = [...first.items, ...second.items, ...third.items];
      assert.equal(new Set(all.map((m) => m.id)).size, 120);
      assert.ok(all.every((m) => m.box === 'inbox' && m.provider === provider && !('body' in m) && !('html' in m)));
      assert.deepEqual([...all].sort((a, b) => b.date.localeCompare(a.date)), all);
    }
  });

  const cases = [
    ['the first category', { provider: 'google', category: 'primary' }, () => true, 25],
    ['a search without accents', { provider: 'google', category: 'any', q: 'cotizacion' }, (m) => /cotizaci/i.test(m.subject), 24],
    ['the sender', { provider: 'microsoft', category: 'any', from: 'laura' }, (m) => m.from.email === 'laura@aduanas.test', 15],
    ['attachments and unread', { provider: 'google', category: 'any', attachments: '1', unread: '1' }, (m) => m.hasAttachments && m.unread, 10],
    ['the sent box', { provider: 'google', box: 'sent' }, (m) => m.box === 'sent', 30],
    ['a label', { provider: 'google', category: 'any', label: 'facturas' }, () => true, 20],
  ];
  for (const [name, query, holds, count] of cases) {
    it(`filters by ${name}`, () => {
      const items = [];
      let page;
      do {
        const answer = list(page ? { ...query, page } : query);
        items.push(...answer.items);
        page = answer.nextPage;
      } while (page);
      assert.equal(items.length, count);
      assert.ok(items.every(holds));
    });
  }

  it('limits by day: after counts its day, before does not', () => {
    const all = list({ provider: 'google', box: 'all' }).items;
    const day = all[10].date.slice(0, 10);
    const after = list({ provider: 'google', box: 'all', after: day }).items;
    const before = list({ provider: 'google', box: 'all', before: day }).items;
    assert.ok(after.every((m) => m.date.slice(0, 10) >= day) && after.some((m) => m.date.startsWith(day)));
    assert.ok(before.every((m) => m.date.slice(0, 10) < day));
  });

  it('refuses a mailbox that is not connected', () => {
    ask('POST', '/__test/mail/connection', { email: 'ana@andes.test', provider: 'microsoft', status: 'none' });
    assert.equal(failure(() => list({ provider: 'microsoft' })).code, 'not_connected');
  });
});

describe('mail detail and HTML', () => {
  it('gives copies and attachments by id, name and size', () => {
    const mail = ask('GET', '/api/v1/mail/messages/google/gm-0002');
    assert.deepEqual(mail.attachments.map((a) => Object.keys(a)), [['id', 'name', 'size'], ['id', 'name', 'size']]);
    assert.equal(ask('GET', '/api/v1/mail/messages/google/gm-0001').cc.length, 2);
  });

  it('serves the stored HTML as is, with the double for its remote addresses', () => {
    const { html } = ask('GET', '/api/v1/mail/messages/google/gm-hostile/html');
    assert.match(html, /<script>fetch\('http:\/\/127\.0\.0\.1:9\/__test\/mail\/sink\/script'\)/);
    assert.match(html, /src="cid:logo@boletin"/);
    assert.equal(failure(() => ask('GET', '/api/v1/mail/messages/google/gm-0006/html')).code, 'no_html');
  });
});

describe('mail connection trip', () => {
  const proof = () => {
    const verifier = randomBytes(32).toString('base64url');
    return { verifier, challenge: createHash('sha256').update(verifier).digest('base64url') };
  };
  const trip = (provider, challenge, cancel) => {
    const { url } = ask('POST', `/api/v1/mail/connect/${provider}`, { platform: 'web', proofChallenge: challenge });
    const back = /id="allow" href="([^"]+)"/.exec(ask('GET', url).body)[1].replace(/&amp;/g, '&');
    const reply = ask('GET', cancel ? `${back}&cancel=1` : back);
    assert.equal(reply.status, 302);
    return new URL(reply.headers.location, 'http://double');
  };

  it('comes back to the mail screen and connects with the matching verifier once', () => {
    ask('POST', '/__test/mail/connection', { email: 'ana@andes.test', provider: 'microsoft', status: 'none' });
    const { verifier, challenge } = proof();
    const back = trip('microsoft', challenge);
    assert.equal(back.pathname, '/correo');
    assert.equal(back.searchParams.get('mail'), '1');
    assert.equal(back.searchParams.get('provider'), 'microsoft');
    const receipt = back.searchParams.get('receipt');
    assert.equal(failure(() => ask('POST', '/api/v1/mail/connect/confirm', { receipt, proofVerifier: proof().verifier })).code, 'proof_mismatch');
    const again = trip('microsoft', challenge).searchParams.get('receipt');
    assert.equal(ask('POST', '/api/v1/mail/connect/confirm', { receipt: again, proofVerifier: verifier }).provider, 'microsoft');
    assert.equal(failure(() => ask('POST', '/api/v1/mail/connect/confirm', { receipt: again, proofVerifier: verifier })).code, 'invalid_receipt');
    assert.equal(list({ provider: 'microsoft' }).items.length, 50);
  });

  it('says when the person cancelled', () => {
    const back = trip('google', proof().challenge, true);
    assert.equal(back.searchParams.get('error'), 'cancelled');
    assert.equal(back.searchParams.get('receipt'), null);
  });
});

describe('a shared mail heard in its conversation', () => {
  const shared = createRouter();
  const sharedApp = { ...shared, options: { test: true }, onReset: () => {} };
  for (const register of [registerMessages, registerMailbox, registerMailRequests]) register(sharedApp);
  const call = (method, path, body = {}) => {
    const url = new URL(path, 'http://double');
    const found = shared.match(method, url.pathname);
    return found.handler({ params: found.params, body, path: url.pathname, headers: { authorization: `Bearer ${bearer}` }, query: url.searchParams });
  };

  it('sends mail.updated with the record after a comment, a reply and a task', () => {
    const [mail] = call('POST', '/api/v1/mail/share', { provider: 'google', messageId: 'gm-0001', conversationIds: [ids.convOps] }).emails;
    const seen = () => call('GET', `/api/v1/conversations/${ids.convOps}/events?after=0`).events.filter((e) => e.type === 'mail.updated');
    call('POST', `/api/v1/mail/shared/${mail.id}/comments`, { body: 'Lo reviso' });
    call('POST', `/api/v1/mail/shared/${mail.id}/reply`, { body: 'Gracias' });
    call('POST', `/api/v1/mail/shared/${mail.id}/task`, { title: 'Cotizar' });
    const events = seen();
    assert.deepEqual(events.map((e) => [e.email.id, e.email.commentCount, e.email.status, Boolean(e.email.issueId)]), [
      [mail.id, 1, 'waiting', false],
      [mail.id, 1, 'replied', false],
      [mail.id, 1, 'replied', true],
    ]);
  });
});
