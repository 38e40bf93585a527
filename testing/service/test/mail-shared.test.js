// Sharing mail into chats as the cards use it: each chat gets its card's system message, the chat
// count is limited, batches hold at most 50 ids and leave out what the person cannot see, and a file
// comes back with its own content type.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMailRequests from '../src/routes/mail-requests.js';
import registerMailShared from '../src/routes/mail-shared.js';
import registerMailbox from '../src/routes/mailbox.js';
import registerMessages from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
for (const register of [registerMessages, registerMailbox, registerMailRequests, registerMailShared]) register(app);
let bearer = '';

function ask(method, path, body = {}) {
  const [pathname, search = ''] = path.split('?');
  const found = router.match(method, pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams(search) });
}

const signIn = (userId) => {
  bearer = openSession(userId, { platform: 'web' }).tokens.accessToken;
};
const mailbox = (fields = {}) => ask('POST', '/__test/mail/messages', { userId: ids.ana, subject: 'Cotización', ...fields });
const createdBodies = (conversationId) =>
  state.eventLog.logs[conversationId].events.filter((e) => e.type === 'message.created' && e.message.kind === 'system').map((e) => JSON.parse(e.message.body));

beforeEach(() => {
  configureState({ demo: false });
  signIn(ids.ana);
});

describe('shared mail', () => {
  it('posts one card message per chat, naming its own shared mail', () => {
    const mail = mailbox({ from: { name: 'Textiles del Norte', email: 'compras@textiles.test' } });
    const { emails } = ask('POST', '/api/v1/mail/share', { provider: 'google', messageId: mail.id, conversationIds: [ids.convOps, ids.convDirect], comment: 'Mírenlo' });
    assert.equal(emails.length, 2);
    for (const [index, conversationId] of [ids.convOps, ids.convDirect].entries()) {
      assert.deepEqual(createdBodies(conversationId), [
        { k: 'mail.shared', emailId: emails[index].id, subject: 'Cotización', from: 'Textiles del Norte', comment: 'Mírenlo' },
      ]);
      assert.equal(emails[index].conversationId, conversationId);
    }
  });

  it('takes 1 to 10 chats and stores nothing when one of them is not the person’s', () => {
    const mail = mailbox();
    const share = (conversationIds) => () => ask('POST', '/api/v1/mail/share', { provider: 'google', messageId: mail.id, conversationIds });
    assert.equal(failure(share([])).status, 400);
    assert.equal(failure(share(Array.from({ length: 11 }, () => ids.convOps))).status, 400);
    assert.equal(failure(share([ids.convOps, ids.convCaribe])).status, 404);
    assert.equal(state.mail.shared.size, 0);
    assert.equal(share(Array.from({ length: 10 }, () => ids.convOps))().emails.length, 10);
  });

  it('answers batches of at most 50 ids, leaving out mails of chats the person is not in', () => {
    const { emails } = ask('POST', '/__test/mail/shared', { sharedBy: ids.ana, conversationId: ids.convOps, count: 51, subject: 'Lote' });
    const wanted = emails.map((e) => e.id);
    assert.equal(failure(() => ask('GET', `/api/v1/mail/shared?ids=${wanted.join(',')}`)).status, 400);
    assert.equal(ask('GET', `/api/v1/mail/shared?ids=${wanted.slice(0, 50).join(',')}`).emails.length, 50);
    signIn(ids.carla);
    assert.deepEqual(ask('GET', `/api/v1/mail/shared?ids=${wanted.slice(0, 3).join(',')}`).emails, []);
  });

  it('serves a file with its content type to the chat’s members only', () => {
    const { emails } = ask('POST', '/__test/mail/shared', {
      sharedBy: ids.ana,
      conversationId: ids.convOps,
      attachments: [{ name: 'plano.svg', contentType: 'image/svg+xml', text: '<svg xmlns="http://www.w3.org/2000/svg"/>' }],
    });
    const [file] = emails[0].attachments;
    assert.deepEqual(Object.keys(file).sort(), ['contentType', 'id', 'name', 'size']);
    const reply = ask('GET', `/api/v1/mail/shared/${emails[0].id}/attachments/${file.id}`);
    assert.equal(reply.headers['content-type'], 'image/svg+xml');
    assert.equal(reply.body.toString(), '<svg xmlns="http://www.w3.org/2000/svg"/>');
    assert.equal(failure(() => ask('GET', `/api/v1/mail/shared/${emails[0].id}/attachments/nope`)).status, 404);
    signIn(ids.carla);
    assert.equal(failure(() => ask('GET', `/api/v1/mail/shared/${emails[0].id}/attachments/${file.id}`)).status, 404);
  });

  it('refuses a pin whose subject is longer than 300 characters', () => {
    const pin = (subject) => () => ask('PUT', '/api/v1/mail/pins', { provider: 'google', threadKey: 't1', messageId: 'm1', subject, from: null, date: null, main: true });
    assert.equal(failure(pin('x'.repeat(301))).status, 400);
    assert.equal(pin('x'.repeat(300))().pins.length, 1);
  });
});
