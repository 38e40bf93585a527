// The double's membership routes as the invitation and group dialogs use them: one answer shape for both
// invitation scopes, the limits of a new group and of adding people, and who may be removed.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerOrgRequests from '../src/routes/org-requests.js';
import registerSettingsRequests from '../src/routes/settings-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
router.options = { test: true };
registerOrgRequests(router);
registerSettingsRequests(router);
const bearers = {};

function ask(who, method, path, body = {}) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}`, host: 'svc.test:1' }, query: new URLSearchParams() });
}

function status(run) {
  try {
    run();
  } catch (error) {
    return error.status;
  }
  assert.fail('no failure');
}

beforeEach(() => {
  configureState({ demo: false });
  for (const who of ['ana', 'bruno']) bearers[who] = openSession(findPersonByEmail(`${who}@andes.test`).id, { platform: 'web' }).tokens.accessToken;
});

describe('invitations', () => {
  it('answer alike in both scopes, with an absolute link and a join code', () => {
    for (const path of [`/api/v1/workspaces/${ids.wsPuerto}/invitations`, `/api/v1/organizations/${ids.orgAndes}/invitations`]) {
      const answer = ask('ana', 'POST', path, { email: 'Eva@X.co' });
      assert.deepEqual(Object.keys(answer).sort(), ['code', 'emailSent', 'expiresAt', 'token', 'url']);
      assert.match(answer.url, /^http:\/\/svc\.test:1\//);
      assert.match(answer.code, /^[A-Z0-9]{4}-[A-Z0-9]{4}$/);
      assert.equal(answer.emailSent, true);
    }
  });

  it('keep multi-use links 14 days and report an e-mail that did not go out', () => {
    const link = ask('ana', 'POST', `/api/v1/workspaces/${ids.wsPuerto}/invitations`, { multiUse: true, expiresInDays: 3 });
    assert.ok(Math.abs(Date.parse(link.expiresAt) - Date.now() - 14 * 86_400_000) < 5000);
    ask('ana', 'POST', '/__test/invitations', { emailSent: false });
    const mail = ask('ana', 'POST', `/api/v1/workspaces/${ids.wsPuerto}/invitations`, { email: 'eva@x.co' });
    assert.equal(mail.emailSent, false);
    const listed = ask('ana', 'GET', `/api/v1/workspaces/${ids.wsPuerto}/invitations`).invitations.find((i) => i.email === 'eva@x.co');
    assert.equal(listed.emailStatus, 'failed');
  });
});

describe('new groups', () => {
  const group = (fields) => ask('ana', 'POST', '/api/v1/groups', { name: 'Obra 80', target: { kind: 'org', orgId: ids.orgAndes }, internal: false, memberIds: [], inviteEmails: [], ...fields });

  for (const [name, fields] of [
    ['a one-character name', { name: ' x ' }],
    ['too many people', { memberIds: Array(501).fill(ids.bruno) }],
    ['too many addresses', { inviteEmails: Array(51).fill('a@b.co') }],
    ['no internal flag', { internal: undefined }],
    ['an unknown target', { target: { kind: 'elsewhere' } }],
  ]) {
    it(`refuse ${name}`, () => assert.equal(status(() => group(fields)), 400));
  }

  it('answer a fresh code and link when a share link is asked', () => {
    const [a, b] = [group({ shareLink: true }), group({ shareLink: true })];
    assert.notEqual(a.inviteCode, b.inviteCode);
    assert.match(a.inviteUrl, /^http:\/\/svc\.test:1\/invite\//);
    assert.equal(group({}).inviteUrl, undefined);
  });
});

describe('members', () => {
  it('take 1 to 200 people at a time', () => {
    for (const userIds of [[], Array(201).fill(ids.bruno)]) assert.equal(status(() => ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/members`, { userIds, history: 'now' })), 400);
  });

  it('never lose the creator to someone else, and tell everybody of each change', () => {
    const conv = state.directory.conversations.find((c) => c.id === ids.convOps);
    conv.adminIds = [ids.ana, ids.bruno];
    conv.createdBy = ids.ana;
    assert.equal(status(() => ask('bruno', 'DELETE', `/api/v1/conversations/${ids.convOps}/members/${ids.ana}`)), 403);
    const before = conv.lastEventSeq;
    ask('ana', 'PUT', `/api/v1/conversations/${ids.convOps}/members/${ids.bruno}/admin`, { admin: false });
    ask('ana', 'DELETE', `/api/v1/conversations/${ids.convOps}/members/${ids.bruno}`);
    const events = state.eventLog.logs[ids.convOps].events.slice(-2);
    assert.deepEqual(
      events.map((e) => [e.type, e.eventSeq, e.adminIds]),
      [
        ['members.changed', before + 1, [ids.ana]],
        ['members.changed', before + 2, [ids.ana]],
      ],
    );
    assert.ok(!events[1].memberIds.includes(ids.bruno));
  });
});
