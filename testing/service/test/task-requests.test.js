// The double's task routes as the task detail uses them: events in the contract's shape, the checks of
// comments and review changes, the times a change keeps, who may read a task, and the task inbox.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerTaskRequests from '../src/routes/task-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
registerTaskRequests(router);
const bearers = {};

function ask(who, method, path, body = {}, query = '') {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}` }, query: new URLSearchParams(query) });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return { status: error.status, message: error.message };
  }
  assert.fail('no failure');
}

const newTask = (fields = {}) => ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/issues`, { title: 'Revisar la flota', ...fields });
const events = (who, id) => ask(who, 'GET', `/api/v1/issues/${id}`).events;

beforeEach(() => {
  configureState({ demo: false });
  for (const who of ['ana', 'bruno', 'carla']) bearers[who] = openSession(findPersonByEmail(`${who}@${who === 'carla' ? 'caribe' : 'andes'}.test`).id, { platform: 'web' }).tokens.accessToken;
});

describe('comments', () => {
  it('keep body, files and the client flag as a comment event', () => {
    const task = newTask();
    const answer = ask('ana', 'POST', `/api/v1/issues/${task.id}/comments`, { body: 'x'.repeat(20000), attachmentIds: ['a1'], toClient: true });
    assert.equal(answer.commentCount, 1);
    const comment = events('ana', task.id).at(-1);
    assert.deepEqual(Object.keys(comment).sort(), ['actorId', 'createdAt', 'id', 'kind', 'payload']);
    assert.deepEqual({ ...comment.payload, body: comment.payload.body.length }, { body: 20000, attachmentIds: ['a1'], toClient: true });
    assert.equal(comment.actorId, ids.ana);
  });

  for (const [name, body, message] of [
    ['empty without files', { body: '  ' }, 'Escribe algo o adjunta un archivo'],
    ['too long', { body: 'x'.repeat(20001) }, 'body takes at most 20000 characters'],
    ['with 11 files', { body: 'ok', attachmentIds: Array.from({ length: 11 }, (_v, n) => `a${n}`) }, 'attachmentIds takes at most 10 ids'],
  ]) {
    it(`are refused ${name}`, () => {
      const task = newTask();
      assert.deepEqual(failure(() => ask('ana', 'POST', `/api/v1/issues/${task.id}/comments`, body)), { status: 400, message });
    });
  }

  it('may be empty with files', () => {
    const task = newTask();
    ask('ana', 'POST', `/api/v1/issues/${task.id}/comments`, { body: '', attachmentIds: ['a1'] });
    assert.deepEqual(events('ana', task.id).at(-1).payload, { body: '', attachmentIds: ['a1'], toClient: false });
  });
});

describe('changes', () => {
  it('check review values and their note', () => {
    const task = newTask();
    const patch = (body) => failure(() => ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, body)).message;
    assert.equal(patch({ review: 'maybe' }), 'Unknown review');
    assert.equal(patch({ reviewNote: 'sin revisión' }), 'reviewNote goes with review');
    assert.equal(patch({ review: 'changes', reviewNote: '   ' }), 'reviewNote needs 1 to 4000 characters');
    assert.equal(patch({ review: 'changes', reviewAttachmentIds: ['a1'] }), 'reviewAttachmentIds go with a reviewNote');
    assert.equal(patch({ title: 'x' }), 'title needs 2 to 200 characters');
  });

  it('keep when the status and the review changed and when the task closed, with one history entry each', () => {
    const task = newTask();
    const since = task.statusSince;
    const asked = ask('bruno', 'PATCH', `/api/v1/issues/${task.id}`, { review: 'pending' });
    assert.equal(asked.reviewRequestedBy, ids.bruno);
    assert.equal(asked.statusSince, since);
    assert.ok(asked.reviewAt);
    const done = ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { status: 'done' });
    assert.equal(done.closedAt, done.statusSince);
    const reviewed = ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { review: 'changes', reviewNote: 'Falta la foto' });
    assert.equal(reviewed.reviewBy, ids.ana);
    const reopened = ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { status: 'open', dueDate: '2030-01-02' });
    assert.equal(reopened.closedAt, null);
    assert.deepEqual(
      events('ana', task.id).map((e) => [e.kind, e.payload.to ?? e.payload.body]),
      [['created', undefined], ['review', 'pending'], ['status', 'done'], ['review', 'changes'], ['comment', 'Falta la foto'], ['status', 'open'], ['due', '2030-01-02']],
    );
  });
});

describe('reading rights', () => {
  it('follow the visibility and the named viewers', () => {
    const privateTask = newTask({ visibility: 'private' });
    const seen = newTask({ visibility: 'private', viewerIds: [ids.bruno] });
    assert.equal(failure(() => ask('bruno', 'GET', `/api/v1/issues/${privateTask.id}`)).status, 404);
    assert.equal(ask('bruno', 'GET', `/api/v1/issues/${seen.id}`).issue.id, seen.id);
    const outside = newTask({ viewerIds: [ids.carla] });
    assert.equal(ask('carla', 'GET', `/api/v1/issues/${outside.id}`).issue.id, outside.id);
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues').issues.map((i) => i.id).sort(), [seen.id, outside.id].sort());
  });

  it('let the lists filter by chat, assignee and openness', () => {
    const mine = newTask({ assigneeIds: [ids.bruno] });
    const closed = newTask({ status: 'done' });
    newTask();
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues', {}, 'mine=1').issues.map((i) => i.id), [mine.id]);
    assert.equal(ask('bruno', 'GET', '/api/v1/issues', {}, `conversationId=${ids.convOps}&open=1`).issues.some((i) => i.id === closed.id), false);
  });
});

describe('writing rights', () => {
  it('let the creator, or who manages a chat of a workspace, delete a task, never a ticket\'s', () => {
    const forbidden = (who, task) => failure(() => ask(who, 'DELETE', `/api/v1/issues/${task.id}`)).status;
    const anas = newTask();
    assert.equal(forbidden('bruno', anas), 403);
    assert.deepEqual(ask('ana', 'DELETE', `/api/v1/issues/${anas.id}`).deleted, [anas.id]);
    const brunos = ask('bruno', 'POST', `/api/v1/conversations/${ids.convOps}/issues`, { title: 'De Bruno' });
    assert.deepEqual(ask('ana', 'DELETE', `/api/v1/issues/${brunos.id}`).deleted, [brunos.id]);
    const direct = ask('bruno', 'POST', `/api/v1/conversations/${ids.convDirect}/issues`, { title: 'En el directo' });
    assert.equal(forbidden('ana', direct), 403);
    const ticket = newTask();
    state.tasks.issues.get(ticket.id).integrationId = 'mesa';
    assert.equal(forbidden('ana', ticket), 403);
  });

  it('let only the creator move a chat\'s task or choose who sees it', () => {
    const task = newTask();
    const change = (who, id, body) => failure(() => ask(who, 'PATCH', `/api/v1/issues/${id}`, body)).status;
    assert.equal(change('bruno', task.id, { conversationId: ids.convOpsThread }), 403);
    assert.equal(change('bruno', task.id, { visibility: 'private' }), 403);
    assert.equal(ask('bruno', 'PATCH', `/api/v1/issues/${task.id}`, { status: 'in_progress', visibility: 'all' }).status, 'in_progress');
    assert.equal(ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { conversationId: ids.convOpsThread }).conversationId, ids.convOpsThread);
    const personal = ask('ana', 'POST', '/api/v1/issues', { title: 'Mía' });
    assert.equal(change('ana', personal.id, { conversationId: ids.convOps }), 403);
  });

  it('count a personal task as its owner\'s among "mine"', () => {
    const personal = ask('ana', 'POST', '/api/v1/issues', { title: 'Mía' });
    assert.deepEqual(ask('ana', 'GET', '/api/v1/issues', {}, 'mine=1').issues.map((i) => i.id), [personal.id]);
  });
});

describe('task inbox', () => {
  it('lists the items of tasks the user may read and forgets those marked seen', () => {
    const withControls = Object.assign(createRouter(), { options: { test: true } });
    registerTaskRequests(withControls);
    const control = (path, body) => {
      const found = withControls.match('POST', path);
      return found.handler({ params: found.params, body, headers: {}, query: new URLSearchParams() });
    };
    const a = newTask();
    const b = newTask();
    const hidden = newTask({ visibility: 'private' });
    for (const issueId of [a.id, b.id, hidden.id]) control('/__test/issues/inbox', { userId: ids.bruno, issueId });
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues/inbox').items.map((i) => i.issueId), [b.id, a.id]);
    assert.deepEqual(ask('bruno', 'POST', '/api/v1/issues/inbox/seen', { issueIds: [a.id] }), { ok: true });
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues/inbox').items.map((i) => i.issueId), [b.id]);
    ask('bruno', 'POST', '/api/v1/issues/inbox/seen', {});
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues/inbox').items, []);
    assert.equal(failure(() => ask('bruno', 'POST', '/api/v1/issues/inbox/seen', { issueIds: 'x' })).status, 400);
  });

  const inbox = (who) => ask(who, 'GET', '/api/v1/issues/inbox').items;

  it('gets an item when a task is given to someone else, never for giving it to oneself', () => {
    const given = newTask({ assigneeIds: [ids.bruno] });
    newTask({ assigneeIds: [ids.ana] });
    const later = newTask();
    ask('ana', 'PATCH', `/api/v1/issues/${later.id}`, { assigneeIds: [ids.ana, ids.bruno] });
    ask('ana', 'PATCH', `/api/v1/issues/${later.id}`, { title: 'Sin cambio de responsables' });
    assert.deepEqual(inbox('bruno'), [
      { issueId: later.id, reason: 'assigned', actorId: ids.ana },
      { issueId: given.id, reason: 'assigned', actorId: ids.ana },
    ]);
    assert.deepEqual(inbox('ana'), []);
  });

  it('keeps one item per task as a review is asked and answered', () => {
    const task = newTask({ assigneeIds: [ids.bruno] });
    ask('bruno', 'PATCH', `/api/v1/issues/${task.id}`, { review: 'pending' });
    assert.deepEqual(inbox('ana'), [{ issueId: task.id, reason: 'review', actorId: ids.bruno }]);
    ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { review: 'changes', reviewNote: 'Falta la foto' });
    assert.deepEqual(inbox('bruno'), [{ issueId: task.id, reason: 'reviewed', actorId: ids.ana }]);
    assert.deepEqual(inbox('ana'), [{ issueId: task.id, reason: 'review', actorId: ids.bruno }]);
  });

  it('loses the items of a deleted task and refuses an unknown reason', () => {
    const task = newTask({ assigneeIds: [ids.bruno] });
    ask('ana', 'DELETE', `/api/v1/issues/${task.id}`);
    assert.deepEqual(inbox('bruno'), []);
    const withControls = Object.assign(createRouter(), { options: { test: true } });
    registerTaskRequests(withControls);
    const found = withControls.match('POST', '/__test/issues/inbox');
    const bad = () => found.handler({ params: {}, body: { userId: ids.bruno, issueId: task.id, reason: 'x' }, headers: {}, query: new URLSearchParams() });
    assert.equal(failure(bad).status, 400);
  });
});

describe('new tasks', () => {
  const bad = (body, path = `/api/v1/conversations/${ids.convOps}/issues`) => failure(() => ask('ana', 'POST', path, body)).status;

  it('refuse what the service refuses, personal and in a chat', () => {
    const cases = [
      [{ title: ' x ' }, 400],
      [{ title: 'a'.repeat(201) }, 400],
      [{ title: 'Ok', dueDate: '2026-3-1' }, 400],
      [{ title: 'Ok', assigneeIds: Array.from({ length: 21 }, () => ids.ana) }, 400],
      [{ title: 'Ok', viewerIds: Array.from({ length: 51 }, () => ids.ana) }, 400],
      [{ title: 'Ok', assigneeIds: [ids.carla] }, 400],
    ];
    for (const [body, status] of cases) assert.equal(bad(body), status, JSON.stringify(body));
    assert.equal(bad({ title: 'Ok', dueDate: '2026-03-1' }, '/api/v1/issues'), 400);
  });

  it('keep a personal task to its title and date, and make the quick owner the assignee', () => {
    const personal = ask('ana', 'POST', '/api/v1/issues', { title: 'Mía', dueDate: '2026-03-01', assigneeIds: [ids.bruno] });
    assert.deepEqual([personal.conversationId, personal.ownerId, personal.assigneeIds, personal.dueDate], [null, ids.ana, [], '2026-03-01']);
    const quick = newTask({ ownerId: ids.bruno });
    assert.deepEqual([quick.ownerId, quick.assigneeIds], [ids.bruno, [ids.bruno]]);
  });

  it('make a private sub-task for someone outside the chat, who sees it as a viewer', () => {
    const parent = newTask();
    const child = ask('ana', 'POST', `/api/v1/issues/${parent.id}/children`, { title: 'Con Carla', assigneeIds: [ids.ana, ids.carla], visibility: 'private' });
    assert.deepEqual([child.parentIssueId, child.conversationId, child.viewerIds], [parent.id, ids.convOps, [ids.carla]]);
    assert.equal(ask('carla', 'GET', `/api/v1/issues/${child.id}`).issue.id, child.id);
    assert.equal(failure(() => ask('ana', 'POST', `/api/v1/issues/${parent.id}/children`, { title: 'Abierta', assigneeIds: [ids.carla] })).status, 400);
  });

  it('list by chat, mine and open', () => {
    const mine = newTask({ assigneeIds: [ids.ana] });
    const done = newTask({ assigneeIds: [ids.bruno] });
    ask('ana', 'PATCH', `/api/v1/issues/${done.id}`, { status: 'done' });
    const list = (query) => ask('ana', 'GET', '/api/v1/issues', {}, query).issues.map((i) => i.id).sort();
    assert.deepEqual(list('mine=1'), [mine.id]);
    assert.deepEqual(list('open=1'), [mine.id]);
    assert.deepEqual(list(`conversationId=${ids.convOps}`), [mine.id, done.id].sort());
  });
});
