// Route handlers called as the server would call them, for one signed-in person at a time.
import assert from 'node:assert/strict';
import { createRouter } from '../src/router.js';
import { openSession } from '../src/sessions.js';

/** The routes of the given registrations; `signIn` chooses whose bearer `ask` sends. */
export function routesOf(registers) {
  const router = createRouter();
  const app = { ...router, options: { test: true }, onReset: () => {} };
  for (const register of registers) register(app);
  let bearer = '';
  return {
    signIn(userId) {
      bearer = openSession(userId, { platform: 'web' }).tokens.accessToken;
    },
    ask(method, path, body = {}) {
      const found = router.match(method, path);
      assert.ok(found?.handler, `no route ${method} ${path}`);
      return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams() });
    },
  };
}
