// The double's assistant routes: what a turn must carry, tokens that work once, undo by the undo token,
// and the updated message a run of a conversation's action brings.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerAssistant from '../src/routes/assistant.js';
import { sendMessage } from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
router.options = { test: true };
registerAssistant(router);
let bearer = '';

function ask(method, path, body = {}, headers = {}) {
  const [pathname, query = ''] = path.split('?');
  const found = router.match(method, pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}`, ...headers }, query: new URLSearchParams(query) });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return { status: error.status, code: error.code };
  }
  assert.fail('no failure');
}

const turn = (fields = {}) => ({ aiConsent: true, messages: [{ role: 'user', content: 'hola' }], timezone: 'America/Bogota', lang: 'es', ...fields });

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('turns', () => {
  it('refuse a request without consent, with more than 20 turns or a turn over 4000 characters', () => {
    assert.deepEqual(failure(() => ask('POST', '/api/v1/assistant/turn', turn({ aiConsent: undefined }))), { status: 403, code: 'ai_consent_required' });
    const many = Array.from({ length: 21 }, () => ({ role: 'user', content: 'x' }));
    assert.equal(failure(() => ask('POST', '/api/v1/assistant/turn', turn({ messages: many }))).status, 400);
    assert.equal(failure(() => ask('POST', '/api/v1/assistant/turn', turn({ messages: [{ role: 'user', content: 'x'.repeat(4001) }] }))).status, 400);
    assert.equal(failure(() => ask('POST', '/api/v1/assistant/turn', turn({ lang: 'fr' }))).status, 400);
  });

  it('hand out scripted actions whose tokens run once and whose undo token undoes', () => {
    state.assistant.turns.push({ reply: 'Listo', actions: [{ kind: 'send_message', target: 'Bruno', text: 'Hola' }] });
    const { actions } = ask('POST', '/api/v1/assistant/turn', turn());
    assert.equal(actions[0].status, 'pending');
    const { undoToken } = ask('POST', '/api/v1/assistant/run', { token: actions[0].token });
    assert.match(undoToken, /^undo-/);
    assert.deepEqual(failure(() => ask('POST', '/api/v1/assistant/run', { token: actions[0].token })), { status: 409, code: 'already_used' });
    assert.deepEqual(ask('POST', '/api/v1/assistant/run', { token: undoToken }), {});
    assert.equal(failure(() => ask('POST', '/api/v1/assistant/run', { token: undoToken })).status, 409);
  });
});

describe('transcriptions', () => {
  it('need the consent header and the recording type', () => {
    const audio = Buffer.alloc(2000);
    const path = '/api/v1/assistant/transcribe?lang=es';
    assert.equal(failure(() => ask('POST', path, audio, { 'x-file-type': 'audio/webm' })).code, 'ai_consent_required');
    assert.equal(failure(() => ask('POST', path, audio, { 'x-ai-consent': '1' })).status, 400);
    state.assistant.transcripts.push('');
    assert.deepEqual(ask('POST', path, audio, { 'x-ai-consent': '1', 'x-file-type': 'audio/webm' }), { text: '' });
  });
});

describe('answers in conversations', () => {
  it('come after the delay to a mention of @qx, as an actions payload that a run updates', async () => {
    state.assistant.answerDelayMs = 0;
    const ana = findPersonByEmail('ana@andes.test');
    sendMessage(ana, ids.convOps, { clientMessageId: 'cm-000001', body: 'hola@qx' });
    sendMessage(ana, ids.convOps, { clientMessageId: 'cm-000002', body: 'hola @QX' });
    await new Promise((done) => setTimeout(done, 20));
    const answers = state.directory.messages[ids.convOps].filter((m) => m.authorId === ids.assistant);
    assert.equal(answers.length, 1);
    assert.ok(answers[0].body.startsWith('{"k":"qx.actions"'));
    const [action] = JSON.parse(answers[0].body).actions;
    ask('POST', '/api/v1/assistant/run', { token: action.token, messageId: answers[0].id, actionId: action.id });
    await new Promise((done) => setTimeout(done, 80));
    const updated = JSON.parse(answers[0].body).actions[0];
    assert.equal(updated.status, 'done');
    assert.equal(updated.token, undefined);
    assert.match(updated.undoToken, /^undo-/);
    assert.equal(state.eventLog.logs[ids.convOps].events.at(-1).type, 'message.updated');
  });
});
