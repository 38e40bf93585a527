// Every /api request the double received in test mode, in arrival order, so tests can check what the
// client sent. Nothing is kept outside test mode, so a long local run does not grow without end.
const entries = [];
let nextId = 1;

/** Logs one request; its `status` is added once the answer has gone out. */
export function logRequest({ method, url, headers, body, aborted = false }) {
  let loggedBody = body;
  if (Buffer.isBuffer(body)) loggedBody = { bytes: body.length };
  const entry = { id: nextId++, at: Date.now(), method, url, headers: { ...headers }, body: loggedBody, ...(aborted ? { aborted } : {}) };
  entries.push(entry);
  return entry;
}

/** Entries whose url starts with the given prefix (all when none). */
export function readLog(prefix = '') {
  return entries.filter((e) => e.url.startsWith(prefix));
}

export function clearLog() {
  entries.length = 0;
}
