// Controls under /__test/, present only when the double runs with --test.
import { clearLog, readLog } from '../request-log.js';
import { addScript, clearScripts, heldBy, releaseScript, setReadRate } from '../scripts.js';
import { finishTranscript, setPlayControl, storeTestAttachment, storeTestFileLink, storedAttachment } from './files.js';
import { republishAttachment } from './messages.js';
import { resetState } from '../state.js';
import { setPagePolicy } from '../static.js';
import { empty, fail, json, text } from '../http.js';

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
  // A script made with `hold`: how many requests wait at it, and letting them through.
  app.get('/__test/scripts/:id', (req) => {
    const held = heldBy(Number(req.params.id));
    if (held === null) throw fail(404, 'not_found', 'No script holds requests under that id');
    return { held };
  });
  app.post('/__test/scripts/:id/release', (req) => {
    if (!releaseScript(Number(req.params.id))) throw fail(404, 'not_found', 'No script holds requests under that id');
    return empty();
  });

  // Bodies of requests to a path are read at {bytesPerSecond} (0 for full speed) until the next reset.
  app.post('/__test/read-rate', (req) => {
    const { path, bytesPerSecond } = req.body ?? {};
    if (typeof path !== 'string' || typeof bytesPerSecond !== 'number') throw fail(400, 'bad_request', 'path and bytesPerSecond are needed');
    setReadRate(path, bytesPerSecond);
    return empty();
  });

  // An attachment stored as if uploaded (see storeTestAttachment for the fields).
  app.post('/__test/attachments', (req) => storeTestAttachment(req.body));

  // A public link of a stored attachment: {attachmentId, userId?, expiresAt?, revoked?}.
  app.post('/__test/file-links', (req) => storeTestFileLink(`http://${req.headers.host}`, req.body));

  app.get('/__test/attachments/:id', (req) => storedAttachment(req.params.id));

  // A voice note's transcription ends (see finishTranscript); its messages are updated live.
  app.post('/__test/attachments/:id/transcript', (req) => {
    const record = finishTranscript(req.params.id, req.body);
    republishAttachment(record);
    return record;
  });

  // The play addresses of an attachment: {expiresIn} seconds for the next ones, {failCurrent} ends those handed out.
  app.post('/__test/attachments/:id/play', (req) => {
    setPlayControl(req.params.id, req.body ?? {});
    return empty();
  });

  // The content security policy the pages are served with: {policy} (null for none); a reset drops it.
  app.post('/__test/page-policy', (req) => {
    setPagePolicy(req.body?.policy ?? null);
    return empty();
  });

  // Back to the initial fixtures with no scripts and an empty log; every feature resets its own slice.
  app.post('/__test/reset', () => {
    clearScripts();
    clearLog();
    resetState();
    setPagePolicy(null);
    for (const onReset of app.resetHooks) onReset();
    return empty();
  });

  // A page of another origin than the app's, for the desktop shell's frame tests: framed by the app,
  // it tries every road to the shell it could find and reports to its parent what it got.
  app.get('/__test/frame', () => text(FRAME_PAGE, 200, 'text/html; charset=utf-8'));
  app.get('/__test/frame.js', () => text(FRAME_SCRIPT, 200, 'text/javascript; charset=utf-8'));
}

const FRAME_PAGE = '<!doctype html><html><head><meta charset="utf-8"><script src="/__test/frame.js"></script></head><body>frame</body></html>';

// The parent may pass a key to try; the frame tries its own message handler with and without it,
// the parent's bridge object and the parent's document.
const FRAME_SCRIPT = `
const attempt = async (fn) => {
  try { return { ok: true, value: await fn() }; } catch (error) { return { ok: false, error: String(error && error.name || error) }; }
};
window.addEventListener('message', async (event) => {
  if (!event.data || !('tolmurKey' in event.data)) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tolmur;
  const post = (envelope) => handler.postMessage(JSON.stringify(envelope));
  const report = {
    handler: typeof handler,
    withKey: await attempt(() => post({ key: event.data.tolmurKey, cmd: 'secret_get', args: {} })),
    withoutKey: await attempt(() => post({ cmd: 'secret_get', args: {} })),
    parentBridge: await attempt(() => parent.__TOLMUR_SHELL__.invoke('secret_get')),
    parentDocument: await attempt(() => parent.document.title),
  };
  parent.postMessage({ tolmurFrame: report }, '*');
});
parent.postMessage({ tolmurFrameReady: true }, '*');
`;
