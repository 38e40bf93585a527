// Edits, deletes, pins and forwards as the message actions use them: each change reaches the members
// as an event, only the author may change a message, and forwards and private replies carry what the
// service fills in.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { storeTestAttachment } from '../src/routes/files.js';
import registerMessageRequests from '../src/routes/message-requests.js';
import registerMessages, { sendMessage } from '../src/routes/messages.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';
import { routesOf } from '../test-support/routes.js';

const { ask, signIn } = routesOf([registerMessages, registerMessageRequests]);

const ana = () => findPersonByEmail('ana@andes.test');
const events = () => state.eventLog.logs[ids.convOps].events;
const seed = (messages) => ask('POST', `/__test/conversations/${ids.convOps}/seed`, { messages });
const stored = (seq) => state.directory.messages[ids.convOps].find((m) => m.seq === seq);

beforeEach(() => {
  configureState({ demo: false });
  signIn(ana().id);
  seed([{ authorId: ids.ana, body: 'mío' }, { authorId: ids.bruno, body: 'de Bruno' }]);
});

describe('message changes', () => {
  it('announce an edit, a delete and a pin to the members', () => {
    ask('PATCH', `/api/v1/messages/${stored(1).id}`, { body: ' cambiado ' });
    ask('POST', `/api/v1/messages/${stored(2).id}/pin`);
    ask('DELETE', `/api/v1/messages/${stored(1).id}`);
    assert.deepEqual(events().slice(-3).map((e) => [e.type, e.message?.body ?? e.messageIds]), [
      ['message.updated', 'cambiado'],
      ['pins.changed', [stored(2).id]],
      ['message.updated', ''],
    ]);
    assert.ok(stored(1).deletedAt);
  });

  it('refuse edits of 0 or over 8000 characters and changes of others\u2019 messages', () => {
    const cases = [
      ['PATCH', stored(1).id, { body: '   ' }, 400],
      ['PATCH', stored(1).id, { body: 'x'.repeat(8001) }, 400],
      ['PATCH', stored(2).id, { body: 'suyo' }, 403],
      ['DELETE', stored(2).id, {}, 403],
    ];
    for (const [method, id, body, status] of cases) assert.equal(failure(() => ask(method, `/api/v1/messages/${id}`, body)).status, status, `${method} ${status}`);
    assert.equal(ask('PATCH', `/api/v1/messages/${stored(1).id}`, { body: 'x'.repeat(8000) }).body.length, 8000);
    assert.equal(stored(2).body, 'de Bruno');
  });

  it('copy forwarded attachments, and fill a private reply\u2019s excerpt and number from the stored message', () => {
    const file = storeTestAttachment({ ownerId: ids.bruno, conversationId: ids.convOps, name: 'plan.pdf', contentType: 'application/pdf', size: 10 });
    const forward = sendMessage(ana(), ids.convOps, { clientMessageId: 'forward-0001', body: 'reenviado', forwardAttachmentIds: [file.id], forwarded: { source: 'brondix', author: 'Bruno' } });
    assert.deepEqual(forward.message.attachments.map((a) => a.name), ['plan.pdf']);
    const reply = sendMessage(ana(), ids.convOps, {
      clientMessageId: 'private-0001', body: 'en privado', forwarded: { source: 'brondix', messageId: stored(2).id, excerpt: 'inventado', messageSeq: 99 },
    });
    assert.equal(reply.message.forwarded.excerpt, 'de Bruno');
    assert.equal(reply.message.forwarded.messageSeq, 2);
  });

  it('seed one system message of each kind the view tells apart', () => {
    const { fixtures } = ask('POST', `/__test/conversations/${ids.convOps}/system-fixtures`, {});
    assert.ok(fixtures.length >= 12);
    assert.deepEqual(fixtures.map((f) => stored(f.seq).body), fixtures.map((f) => f.body));
    assert.ok(state.directory.messages[ids.convOps].every((m) => m.kind === 'system'));
  });
});
