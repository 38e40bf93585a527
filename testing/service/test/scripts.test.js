// Scripted answers: a held script keeps its requests until the test releases it.
import assert from 'node:assert/strict';
import { afterEach, describe, it } from 'node:test';
import { addScript, clearScripts, heldBy, passGate, releaseScript, takeScript } from '../src/scripts.js';

afterEach(() => clearScripts());

/** Whether the promise has settled once every pending callback has run. */
async function settled(promise) {
  let done = false;
  promise.then(() => (done = true));
  await new Promise((next) => setImmediate(next));
  return done;
}

describe('held scripts', () => {
  it('keep every matching request waiting until released, then let later ones through at once', async () => {
    const id = addScript({ path: '/api/v1/auth/refresh', times: 2, hold: true });
    const first = passGate(takeScript('POST', '/api/v1/auth/refresh', '/api/v1/auth/refresh'));
    assert.equal(await settled(first), false);
    assert.equal(heldBy(id), 1);
    assert.equal(releaseScript(id), true);
    assert.equal(await settled(first), true);
    assert.equal(heldBy(id), 0);
    assert.equal(await settled(passGate(takeScript('POST', '/api/v1/auth/refresh', '/api/v1/auth/refresh'))), true);
  });

  it('go on when the scripts are cleared, and are unknown afterwards', async () => {
    const id = addScript({ path: '/api/v1/scheduled', hold: true });
    const waiting = passGate(takeScript('GET', '/api/v1/scheduled', '/api/v1/scheduled'));
    clearScripts();
    assert.equal(await settled(waiting), true);
    assert.equal(heldBy(id), null);
    assert.equal(releaseScript(id), false);
  });

  it('are the only ones that hold', async () => {
    const id = addScript({ path: '/api/v1/reminders', delayMs: 0 });
    assert.equal(await settled(passGate(takeScript('GET', '/api/v1/reminders', '/api/v1/reminders'))), true);
    assert.equal(heldBy(id), null);
  });
});
