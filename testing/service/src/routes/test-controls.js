// Controls under /__test/, present only when the double runs with --test.
import { clearLog, readLog } from '../request-log.js';
import { addScript, clearScripts } from '../scripts.js';
import { resetState } from '../state.js';
import { empty, fail, json } from '../http.js';

export default function registerTestControls(app) {
  // The request log; ?path=/api/v1/x keeps the entries whose url starts with it.
  app.get('/__test/requests', (req) => ({ requests: readLog(req.query.get('path') ?? '') }));
  app.delete('/__test/requests', () => {
    clearLog();
    return empty();
  });

  // Fail, delay or cut the next matching requests: see scripts.js for the fields.
  app.post('/__test/scripts', (req) => {
    try {
      return json({ id: addScript(req.body) }, 201);
    } catch (err) {
      throw fail(400, 'bad_script', err.message);
    }
  });
  app.delete('/__test/scripts', () => {
    clearScripts();
    return empty();
  });

  // Back to the initial fixtures with no scripts and an empty log; every feature resets its own slice.
  app.post('/__test/reset', () => {
    clearScripts();
    clearLog();
    resetState();
    for (const onReset of app.resetHooks) onReset();
    return empty();
  });
}
