import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { staticSite } from '../src/static.js';

// A built client of two files: the page and the service worker.
function served(site, path) {
  return new Promise((done) => {
    const res = {
      head: null,
      writeHead(status, headers) {
        this.head = { status, type: headers['content-type'] };
      },
      end() {
        done(this.head);
      },
    };
    void site({ method: 'HEAD' }, res, path).then((handled) => handled || done(null));
  });
}

test('the service worker is a script, page paths get the page, a missing script gets nothing', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'site-'));
  t.after(() => rmSync(root, { recursive: true }));
  writeFileSync(join(root, 'index.html'), '<!doctype html>');
  writeFileSync(join(root, 'sw.js'), 'self.addEventListener("fetch", () => {});');
  const site = staticSite(root);
  assert.deepEqual(await served(site, '/sw.js'), { status: 200, type: 'text/javascript; charset=utf-8' });
  assert.deepEqual(await served(site, '/share'), { status: 200, type: 'text/html; charset=utf-8' });
  assert.equal(await served(site, '/assets/gone-1234.js'), null);
});
