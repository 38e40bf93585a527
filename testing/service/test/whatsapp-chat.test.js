// One WhatsApp chat as the chat view uses it: media fetched again once it failed, replies whose outcome
// a test picks, shares of 1 to 50 messages, and drafts that only their owner sees.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { ids } from '../src/directory.js';
import registerMailRequests from '../src/routes/mail-requests.js';
import registerMessages from '../src/routes/messages.js';
import registerWhatsapp, { waIds } from '../src/routes/whatsapp.js';
import registerWhatsappChat from '../src/routes/whatsapp-chat.js';
import { configureState } from '../src/state.js';
import { failure } from '../test-support/failure.js';
import { routesOf } from '../test-support/routes.js';

const { ask, signIn } = routesOf([registerMessages, registerWhatsapp, registerWhatsappChat, registerMailRequests]);
const chatPath = `${waIds.anaPersonal}/${encodeURIComponent(waIds.chatBruno)}`;
const messages = () => ask('GET', `/api/v1/whatsapp/chats/${chatPath}/messages`).messages;

beforeEach(() => {
  configureState({ demo: false });
  signIn(ids.ana);
});

describe('a WhatsApp chat', () => {
  it('serves media by status, and a failed one asked again comes back ready with its attachment', () => {
    ask('POST', `/__test/whatsapp/chats/${waIds.anaPersonal}/${waIds.chatBruno}/messages`, {
      messages: [{ id: 'p1', body: 'foto', media: 'pending' }, { id: 'f1', body: '', media: 'failed' }],
    });
    const shown = messages().slice(-2).map((m) => [m.id, m.media.status]);
    assert.deepEqual(shown, [['p1', 'pending'], ['f1', 'failed']]);
    const { media } = ask('POST', `/api/v1/whatsapp/media/${chatPath}/f1`);
    assert.equal(media.status, 'ready');
    assert.equal(media.attachment.url, `/api/v1/whatsapp/media/${chatPath}/f1`);
    assert.equal(messages().at(-1).media.status, 'ready');
    assert.equal(failure(() => ask('POST', `/api/v1/whatsapp/media/${chatPath}/${messages()[0].id}`)).status, 404);
  });

  it('answers replies in the order the test asked, and only a sent one joins the messages', () => {
    ask('POST', '/__test/whatsapp/send', { outcomes: [{ status: 'queued' }, { status: 'failed', error: 'Número bloqueado' }] });
    const before = messages().length;
    const answers = ['uno', 'dos', 'tres'].map((text) => ask('POST', `/api/v1/whatsapp/chats/${chatPath}/send`, { text }));
    assert.deepEqual(answers.map((a) => [a.status, a.error ?? null]), [['queued', null], ['failed', 'Número bloqueado'], ['sent', null]]);
    assert.deepEqual(messages().slice(before).map((m) => [m.body, m.fromMe]), [['tres', true]]);
  });

  it('takes a reply of 1 to 4000 characters', () => {
    const send = (text) => () => ask('POST', `/api/v1/whatsapp/chats/${chatPath}/send`, { text });
    assert.equal(send('a'.repeat(4000))().status, 'sent');
    for (const text of ['', '   ', 'a'.repeat(4001)]) assert.equal(failure(send(text)).status, 400, JSON.stringify(text.slice(0, 5)));
  });

  it('shares 1 to 50 named messages', () => {
    const conversationIds = [ids.convOps];
    const share = (fields) => () => ask('POST', '/api/v1/whatsapp/share', { accountId: waIds.anaPersonal, jid: waIds.chatBruno, conversationIds, ...fields });
    const [first, second] = messages().map((m) => m.id);
    assert.deepEqual(share({ messageIds: [second, first] })().emails[0].wa.items.map((i) => i.waMessageId), [first, second]);
    for (const messageIds of [[], Array.from({ length: 51 }, () => first), [first, 7]]) {
      assert.equal(failure(share({ messageIds })).status, 400, `${messageIds.length} ids`);
    }
  });

  it('keeps drafts for their owner: another user neither lists, sends nor discards them', () => {
    const [draft] = ask('POST', '/__test/whatsapp/drafts', { drafts: [{ to: 'Bruno', account: 'Ana personal', source: 'HubSpot', text: 'Hola' }] }).drafts;
    assert.deepEqual(ask('GET', '/api/v1/whatsapp/drafts').drafts, [{ id: draft.id, to: 'Bruno', account: 'Ana personal', source: 'HubSpot', text: 'Hola' }]);
    signIn(ids.bruno);
    assert.deepEqual(ask('GET', '/api/v1/whatsapp/drafts').drafts, []);
    assert.equal(failure(() => ask('POST', `/api/v1/whatsapp/drafts/${draft.id}/send`)).status, 404);
    assert.equal(failure(() => ask('DELETE', `/api/v1/whatsapp/drafts/${draft.id}`)).status, 404);
    signIn(ids.ana);
    assert.equal(ask('POST', `/api/v1/whatsapp/drafts/${draft.id}/send`, { text: 'Hola, Bruno' }).status, 'sent');
    assert.deepEqual(ask('GET', '/api/v1/whatsapp/drafts').drafts, []);
  });
});
