// The double's drive, notes and public links: rights by role, subtrees, upload bounds and link states.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerDrive from '../src/routes/drive.js';
import registerFiles from '../src/routes/files.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
registerFiles(router);
registerDrive(router);
const bearers = {};

function ask(method, url, { who = 'ana', body, headers = {} } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  const all = { host: 'double.test', ...headers, ...(who ? { authorization: `Bearer ${bearers[who]}` } : {}) };
  return found.handler({ params: found.params, body, headers: all, query: parsed.searchParams });
}

function status(run) {
  try {
    run();
  } catch (error) {
    return error.status;
  }
  return 200;
}

const ws = `workspaceId=${ids.wsAndes}`;
const upload = (who, query, size = 3) => ask('POST', `/api/v1/drive/files?name=f.txt&${query}`, { who, body: Buffer.alloc(size, 0x61), headers: { 'x-file-type': 'text/plain' } });

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['bruno', 'bruno@andes.test'], ['carla', 'carla@caribe.test']]) {
    bearers[who] = openSession(findPersonByEmail(email).id, { platform: 'web' }).tokens.accessToken;
  }
});

describe('drive', () => {
  it('gives the owner of a space every right and a plain member their own items only', () => {
    assert.deepEqual(
      ['ana', 'bruno'].map((who) => ask('GET', `/api/v1/drive/tree?${ws}`, { who }).canManageAll),
      [true, false],
    );
    const anas = upload('ana', `${ws}&visibility=shared`);
    assert.equal(status(() => ask('PATCH', `/api/v1/drive/files/${anas.id}`, { who: 'bruno', body: { name: 'x.txt' } })), 403);
    const brunos = upload('bruno', `${ws}&visibility=shared`);
    assert.equal(status(() => ask('PATCH', `/api/v1/drive/files/${brunos.id}`, { who: 'bruno', body: { name: 'x.txt' } })), 200);
    assert.equal(status(() => ask('GET', `/api/v1/drive/tree?${ws}`, { who: 'carla' })), 404);
  });

  it('keeps private files to their uploader and refuses 0 bytes and more than 25 MiB', () => {
    upload('ana', ws);
    assert.equal(ask('GET', `/api/v1/drive/tree?${ws}`, { who: 'bruno' }).files.length, 0);
    assert.equal(status(() => upload('ana', ws, 26_214_401)), 413);
    assert.equal(status(() => upload('ana', '', 26_214_400)), 200);
  });

  it('moves no folder into its own subtree and deletes a folder with everything inside', () => {
    const make = (name, parentId = null) => ask('POST', '/api/v1/drive/folders', { body: { name, parentId } });
    const a = make('a');
    const b = make('b', a.id);
    upload('ana', `folderId=${b.id}`);
    assert.equal(status(() => ask('PATCH', `/api/v1/drive/folders/${a.id}`, { body: { parentId: b.id } })), 400);
    ask('DELETE', `/api/v1/drive/folders/${a.id}`);
    assert.deepEqual(ask('GET', '/api/v1/drive/tree'), { folders: [], files: [], canUpload: true, canManageAll: true });
  });

  it('serves a handed-out address without a session', () => {
    const file = upload('ana', '');
    const { url } = ask('GET', `/api/v1/drive/files/${file.id}/link`);
    assert.match(url, /^http:\/\/double\.test\/api\/v1\/drive\/open\//);
    assert.equal(ask('GET', new URL(url).pathname, { who: null }).body.toString(), 'aaa');
  });
});

describe('notes and public links', () => {
  it('takes only the user\'s own drive files and web links into a note', () => {
    const mine = upload('ana', '');
    const note = ask('POST', '/api/v1/notes', { body: { title: 'Viaje', fileIds: [mine.id], links: ['https://x.test/'] } });
    assert.deepEqual(note.files.map((f) => f.id), [mine.id]);
    assert.equal(status(() => ask('POST', '/api/v1/notes', { who: 'bruno', body: { title: 'x', fileIds: [mine.id] } })), 404);
    assert.equal(status(() => ask('POST', '/api/v1/notes', { body: { title: 'x', links: ['ftp://x.test/'] } })), 400);
  });

  it('shows a link to anyone until it is revoked', () => {
    const attachment = ask('POST', `/api/v1/conversations/${ids.convOps}/attachments`, { body: Buffer.from('PK'), headers: { 'x-file-name': 'a.zip', 'x-file-type': 'application/zip' } });
    const link = ask('POST', `/api/v1/attachments/${attachment.id}/link`, { body: {} });
    const token = link.url.split('/archivo/')[1];
    const info = ask('GET', `/api/v1/file-links/${token}`, { who: null });
    assert.deepEqual([info.name, info.sharedBy, info.viewable], ['a.zip', 'Ana Restrepo', false]);
    ask('DELETE', `/api/v1/file-links/${token}`);
    assert.equal(status(() => ask('GET', `/api/v1/file-links/${token}`, { who: null })), 404);
  });
});
