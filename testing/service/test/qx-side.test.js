// The double's side conversation: consent before anything, the source rule, the limits, the shape of
// its messages, quoted chat messages, private WhatsApp chats, and answers held until a test lets them go.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerQxSide from '../src/routes/qx-side.js';
import { sendMessage } from '../src/routes/messages.js';
import { waIds } from '../src/routes/whatsapp.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
router.options = { test: true };
registerQxSide(router);
let bearer = '';
let ana = null;

const OPS = `c:${ids.convOps}`;
const BRUNO_WA = `wa:${waIds.anaPersonal}:${waIds.chatBruno}`;

function ask(method, path, body = {}) {
  const [pathname, query = ''] = path.split('?');
  const found = router.match(method, pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams(query) });
}

async function failure(run) {
  try {
    await run();
  } catch (error) {
    return { status: error.status, code: error.code };
  }
  assert.fail('no failure');
}

beforeEach(() => {
  configureState({ demo: false });
  ana = findPersonByEmail('ana@andes.test');
  ana.aiConsent = true;
  bearer = openSession(ana.id, { platform: 'web' }).tokens.accessToken;
});

describe('side conversation', () => {
  it('asks for consent on every route until it is given', async () => {
    ana.aiConsent = false;
    const calls = [
      () => ask('GET', `/api/v1/qx/side?source=${encodeURIComponent(OPS)}`),
      () => ask('GET', '/api/v1/qx/side/pending'),
      () => ask('POST', '/api/v1/qx/side/open', { source: OPS }),
      () => ask('POST', '/api/v1/qx/side', { source: OPS, text: 'hola' }),
      () => ask('POST', '/api/v1/qx/side/reply-for-me', { source: OPS }),
      () => ask('POST', '/api/v1/qx/side/suggest', { source: OPS, messageIds: ['m'] }),
      () => ask('POST', '/api/v1/qx/side/new', { source: OPS }),
      () => ask('POST', '/api/v1/qx/side/pending/refresh', { source: OPS }),
    ];
    for (const call of calls) assert.deepEqual(await failure(call), { status: 403, code: 'ai_consent_required' });
  });

  it('takes only "c:" with a service id or "wa:" with an account and a chat of 3 to 200 characters', async () => {
    const cases = [
      [`c:${ids.convOps.toUpperCase()}`, null],
      ['c:ops', 400],
      [`c:${ids.convOps}x`, 400],
      [`wa:${waIds.anaPersonal}:ab`, 400],
      [`wa:${waIds.anaPersonal}:${'x'.repeat(201)}`, 400],
      [`wa:${waIds.anaPersonal}:a b c`, 400],
      [`wa::${waIds.chatBruno}`, 400],
      ['x:1', 400],
      [BRUNO_WA, null],
    ];
    for (const [source, status] of cases) {
      const run = () => ask('POST', '/api/v1/qx/side/open', { source });
      if (status === null) assert.equal((await run()).message.role, 'qx', source);
      else assert.equal((await failure(run)).status, status, source);
    }
  });

  it('keeps the limits of questions, quotes and suggestion sets', async () => {
    const many = (n) => Array.from({ length: n }, (_, i) => `m-${i}`);
    const cases = [
      ['POST', '/api/v1/qx/side', { source: OPS, text: 'x'.repeat(2001) }],
      ['POST', '/api/v1/qx/side', { source: OPS, text: '   ' }],
      ['POST', '/api/v1/qx/side', { source: OPS, text: 'hola', quotedMessageIds: many(21) }],
      ['POST', '/api/v1/qx/side/reply-for-me', { source: OPS, tone: 'loud' }],
      ['POST', '/api/v1/qx/side/suggest', { source: OPS, messageIds: [] }],
      ['POST', '/api/v1/qx/side/suggest', { source: OPS, messageIds: many(31) }],
    ];
    for (const [method, path, body] of cases) assert.equal((await failure(() => ask(method, path, body))).status, 400, JSON.stringify(body).slice(0, 80));
    assert.equal((await ask('POST', '/api/v1/qx/side', { source: OPS, text: 'x'.repeat(2000), quotedMessageIds: many(20) })).message.role, 'qx');
    assert.equal((await ask('POST', '/api/v1/qx/side/suggest', { source: OPS, messageIds: many(30) })).suggestions.length > 0, true);
  });

  it('keeps the question with its quoted messages and answers in the contract shape', async () => {
    const { message: sent } = sendMessage(ana, ids.convOps, { body: 'Sale el camión a las 3', clientMessageId: 'cm-quote-1' });
    const { message } = await ask('POST', '/api/v1/qx/side', { source: OPS, text: ' ¿Qué falta? ', quotedMessageIds: [sent.id, 'gone'] });
    assert.deepEqual(Object.keys(message.extra).sort(), ['drafts', 'followUps', 'pending', 'suggestions']);
    const { messages } = await ask('GET', `/api/v1/qx/side?source=${encodeURIComponent(OPS)}`);
    assert.deepEqual(messages.map((m) => m.role), ['user', 'qx']);
    assert.equal(messages[0].body, '¿Qué falta?');
    assert.deepEqual(messages[0].quoted, [{ id: sent.id, author: ana.name, text: 'Sale el camión a las 3' }]);
    const { drafts } = await ask('POST', '/api/v1/qx/side/reply-for-me', { source: OPS, tone: 'formal' });
    assert.deepEqual(drafts.map((d) => d.style), ['short', 'warm', 'action']);
    const after = (await ask('GET', `/api/v1/qx/side?source=${encodeURIComponent(OPS)}`)).messages;
    assert.deepEqual(after.at(-1).extra.drafts, drafts);
    await ask('POST', '/api/v1/qx/side/new', { source: OPS });
    assert.deepEqual((await ask('GET', `/api/v1/qx/side?source=${encodeURIComponent(OPS)}`)).messages, []);
  });

  it('hands out scripted answers, drafts and suggestions in order, each suggestion with an id and its messages', async () => {
    state.qxSide.answers.push({ body: 'Dos cosas', followUps: ['Reply for me'] });
    state.qxSide.suggestions.push([{ kind: 'task', title: 'Crear tarea: llamar a Ana' }]);
    assert.deepEqual((await ask('POST', '/api/v1/qx/side', { source: OPS, text: 'y?' })).message.extra.followUps, ['Reply for me']);
    const { suggestions } = await ask('POST', '/api/v1/qx/side/suggest', { source: OPS, messageIds: ['m-1'] });
    assert.equal(suggestions.length, 1);
    assert.match(suggestions[0].id, /^sg-/);
    assert.deepEqual(suggestions[0].forMessageIds, ['m-1']);
  });

  it('answers "wa_private" for a private WhatsApp chat', async () => {
    state.whatsapp.chats.find((c) => c.jid === waIds.chatBruno).private = true;
    assert.deepEqual(await failure(() => ask('POST', '/api/v1/qx/side', { source: BRUNO_WA, text: 'hola' })), { status: 404, code: 'wa_private' });
  });

  it('holds answers until the test lets them go', async () => {
    const control = router.match('POST', '/__test/qx/side').handler;
    control({ body: { hold: true } });
    let answered = null;
    const pending = Promise.resolve(ask('POST', '/api/v1/qx/side', { source: OPS, text: 'hola' })).then((a) => (answered = a));
    await new Promise((done) => setImmediate(done));
    assert.equal(answered, null);
    assert.deepEqual(router.match('GET', '/__test/qx/side').handler({}), { held: 1 });
    control({ body: { hold: false } });
    await pending;
    assert.equal(answered.message.role, 'qx');
  });
});
