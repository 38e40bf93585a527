// The sidebar tree's fixture and the list previews, read through Ana's bootstrap.
import assert from 'node:assert/strict';
import { afterEach, describe, it } from 'node:test';
import { bootstrapFor } from '../src/routes/bootstrap.js';
import { findPersonByEmail } from '../src/directory.js';
import { configureState, state } from '../src/state.js';
import { treeIds } from '../src/routes/tree-fixture.js';
import registerTreeFixture from '../src/routes/tree-fixture.js';

// The fixture's route, called as the router would.
function layTree() {
  const routes = {};
  registerTreeFixture({ options: { test: true }, post: (path, handler) => (routes[path] = handler) });
  routes['/__test/fixtures/tree']({});
}

afterEach(() => configureState({ demo: false }));

describe('the tree fixture', () => {
  it('gives Ana a guest space, an invited company, a thread of a thread and her photo as a preview', () => {
    configureState({ demo: false });
    layTree();
    const boot = bootstrapFor(findPersonByEmail('ana@andes.test'));
    assert.equal(boot.workspaces.find((w) => w.id === treeIds.wsDelta).myRole, 'guest');
    assert.equal(boot.workspaces.find((w) => w.id === treeIds.wsFeria).counterpartName, 'Textiles del Sol');
    const desvio = boot.conversations.find((c) => c.id === treeIds.desvio);
    assert.equal(boot.conversations.find((c) => c.id === desvio.parentId).parentId !== null, true);
    assert.deepEqual(boot.conversations.find((c) => c.id === treeIds.directDiego).lastHumanPreview.attachments, {
      count: 1, voices: 0, images: 1, videos: 0, files: 0, firstName: 'bodega.jpg', voiceDurationMs: null,
    });
    assert.equal(boot.conversations.find((c) => c.id === treeIds.cotizaciones).unreadMentions, 1);
  });

  it('leaves an archived group out of every member’s bootstrap', () => {
    configureState({ demo: false });
    layTree();
    state.directory.conversations.find((c) => c.id === treeIds.archivable).archivedAt = '2026-09-29T15:00:00.000Z';
    for (const email of ['ana@andes.test', 'bruno@andes.test']) {
      assert.equal(bootstrapFor(findPersonByEmail(email)).conversations.some((c) => c.id === treeIds.archivable), false);
    }
  });
});

describe('the bootstrap previews', () => {
  it('cuts the previews before a surrogate pair rather than through it', () => {
    configureState({ demo: false });
    const messages = state.directory.messages['0d000000-0000-4000-8000-000000000001'];
    messages[messages.length - 1].body = `${'x'.repeat(139)}\u{1F600} y más`;
    const direct = bootstrapFor(findPersonByEmail('ana@andes.test')).conversations.find((c) => c.id === '0d000000-0000-4000-8000-000000000001');
    assert.equal(direct.lastMessagePreview, 'x'.repeat(139));
    assert.equal(direct.lastHumanPreview.body, 'x'.repeat(139));
  });
});
