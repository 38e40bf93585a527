// The seeded histories the conversation view's browser tests and benchmark start from.
import assert from 'node:assert/strict';
import { afterEach, describe, it } from 'node:test';
import { bootstrapFor } from '../src/routes/bootstrap.js';
import { findConversation, seedConversation } from '../src/routes/messages.js';
// Holds the topics slice the seed writes into.
import '../src/routes/message-requests.js';
import { findPersonByEmail, ids } from '../src/directory.js';
import { configureState, state } from '../src/state.js';

afterEach(() => configureState({ demo: false }));

const anaEntry = (id) => bootstrapFor(findPersonByEmail('ana@andes.test')).conversations.find((c) => c.id === id);

describe('seeding a conversation', () => {
  it('spreads 10,000 messages over 40 days, in order, with one replayable event each', () => {
    configureState({ demo: false });
    const conversation = findConversation(ids.convOps);
    const before = Date.now();
    const answer = seedConversation(conversation, { count: 10000, reads: { [ids.ana]: 9990 } });
    const list = state.directory.messages[ids.convOps];
    assert.equal(list.length, 10000);
    assert.deepEqual(answer, { lastSeq: 10000, lastEventSeq: 10000 });
    const first = Date.parse(list[0].createdAt);
    const last = Date.parse(list.at(-1).createdAt);
    assert.ok(before - first > 39.9 * 86_400_000 && last <= Date.now());
    assert.ok(list.every((m, i) => i === 0 || Date.parse(m.createdAt) >= Date.parse(list[i - 1].createdAt)));
    assert.equal(state.eventLog.logs[ids.convOps].events.length, 10000);
    assert.equal(anaEntry(ids.convOps).unread, 10);
  });

  it('leaves a hole where asked, which the unread count still covers', () => {
    configureState({ demo: false });
    const conversation = findConversation(ids.convOps);
    const messages = Array.from({ length: 10 }, (_, i) => ({ authorId: ids.bruno, body: `m${i}` }));
    seedConversation(conversation, { messages, missing: [9], reads: { [ids.ana]: 8 }, topics: [{ id: 't1', name: 'Rutas' }] });
    assert.deepEqual(state.directory.messages[ids.convOps].map((m) => m.seq), [1, 2, 3, 4, 5, 6, 7, 8, 10, 11]);
    assert.equal(anaEntry(ids.convOps).unread, 3);
    assert.equal(anaEntry(ids.convOps).lastReadSeq, 8);
    assert.deepEqual(state.messageExtras.topics[ids.convOps].map((t) => [t.id, t.name, t.position, t.archivedAt]), [['t1', 'Rutas', 0, null]]);
  });
});
