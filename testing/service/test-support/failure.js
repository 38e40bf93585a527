// What a route handler refused with: its status and code; a handler that answers fails the test.
import assert from 'node:assert/strict';

export function failure(run) {
  try {
    run();
  } catch (error) {
    return { status: error.status, code: error.code };
  }
  assert.fail('no failure');
}
