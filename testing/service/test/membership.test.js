// The double's invitation routes as the invitation dialogs use them: one answer shape for both scopes,
// multi-use links, and e-mails that did not go out.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerOrgRequests from '../src/routes/org-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
registerOrgRequests(router);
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
