// What the double seeds, read through the bootstrap each person gets: the lived-in demo of `--demo`,
// and the small fixture the browser tests rely on without it.
import assert from 'node:assert/strict';
import { afterEach, describe, it, mock } from 'node:test';
import { bootstrapFor } from '../src/routes/bootstrap.js';
import { findPersonByEmail } from '../src/directory.js';
import { configureState, state } from '../src/state.js';

const DAY_MS = 86_400_000;
const NOW = Date.UTC(2026, 11, 15, 18, 0, 0);

function seeded(demo, email = 'ana@andes.test') {
  mock.timers.enable({ apis: ['Date'], now: NOW });
  configureState({ demo });
  mock.timers.reset();
  return bootstrapFor(findPersonByEmail(email));
}

afterEach(() => configureState({ demo: false }));

describe('the demo seed', () => {
  it('gives Ana at least 20 conversations: direct, groups and a space, some unread, one naming her', () => {
    const boot = seeded(true);
    assert.ok(boot.conversations.length >= 20, `${boot.conversations.length} conversations`);
    const kinds = new Set(boot.conversations.map((c) => c.kind));
    for (const kind of ['direct', 'group', 'multi']) assert.ok(kinds.has(kind), `no ${kind} conversation`);
    const spaces = boot.workspaces.filter((w) => !w.isOrgHome).map((w) => w.id);
    assert.ok(boot.conversations.some((c) => c.kind === 'group' && spaces.includes(c.workspaceId)), 'no group in a space');
    assert.ok(boot.conversations.filter((c) => c.unread > 0).length >= 10, 'fewer than 10 unread conversations');
    assert.ok(boot.conversations.some((c) => c.unreadMentions > 0), 'no unread mention');
  });

  it('has history in both directions over several days, in order, and people with their availability', () => {
    const boot = seeded(true);
    const ana = boot.me.id;
    let written = 0;
    for (const c of boot.conversations) {
      const messages = state.directory.messages[c.id];
      const times = messages.map((m) => Date.parse(m.createdAt));
      assert.deepEqual(times, [...times].sort((a, b) => a - b), `${c.name ?? c.id} out of order`);
      assert.ok(times.every((t) => t <= NOW), `${c.name ?? c.id} has a message from the future`);
      if (messages.some((m) => m.authorId === ana) && messages.some((m) => m.authorId !== ana)) written += 1;
    }
    assert.ok(written >= 15, `${written} conversations with both sides`);
    const oldest = Math.min(...boot.conversations.flatMap((c) => state.directory.messages[c.id].map((m) => Date.parse(m.createdAt))));
    assert.ok(NOW - oldest >= 5 * DAY_MS, 'history shorter than five days');
    const modes = new Set(boot.people.filter((p) => p.id !== ana).map((p) => p.availability?.mode));
    assert.ok(modes.has('available') && modes.has('busy') && modes.size >= 4, [...modes].join(', '));
  });

  it('seeds the same twice, with unique message ids', () => {
    const first = seeded(true);
    const second = seeded(true);
    assert.deepEqual(second, first);
    const ids = Object.values(state.directory.messages).flat().filter((m) => m.id.startsWith('1a')).map((m) => m.id);
    assert.equal(new Set(ids).size, ids.length);
  });
});

describe('without the demo', () => {
  it('keeps the test fixture: the same conversations, counts and fixed times', () => {
    const boot = seeded(false);
    assert.deepEqual(
      boot.conversations.map((c) => [c.id.slice(-2), c.kind, c.unread, c.unreadMentions, c.lastMessageAt]),
      [
        ['01', 'direct', 1, 0, '2026-09-29T14:40:00.000Z'],
        ['02', 'group', 3, 0, '2026-09-29T14:55:00.000Z'],
        ['04', 'group', 0, 0, '2026-09-29T11:05:00.000Z'],
        ['03', 'multi', 0, 0, '2026-09-28T15:40:00.000Z'],
      ],
    );
    assert.deepEqual(boot.people.map((p) => p.name), ['Ana Restrepo', 'Bruno Salazar', 'Carla Mejía', 'Qx']);
    assert.ok(boot.people.every((p) => p.availability === undefined));
    assert.deepEqual(boot.workspaces.map((w) => w.name), ['Andes Logística', 'Puerto de Cartagena']);
  });
});
