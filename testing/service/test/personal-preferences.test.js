// The account's view choices as the tasks screen saves them: one choice at a time, each keeping the others.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerSettingsRequests from '../src/routes/settings-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
registerSettingsRequests(router);
let bearer = '';

function ask(method, body = {}) {
  const found = router.match(method, '/api/v1/me/personal-preferences');
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams() });
}

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('personal preferences', () => {
  it('keep the task view when the grouping is saved after it, and the rest of the record', () => {
    ask('PATCH', { sections: [{ id: 's1', name: 'Clientes' }] });
    ask('PATCH', { issues: { view: 'board' } });
    ask('PATCH', { issues: { grouping: 'assignee' } });
    const record = ask('GET');
    assert.deepEqual([record.issues, record.sections], [{ view: 'board', grouping: 'assignee' }, [{ id: 's1', name: 'Clientes' }]]);
  });
});
