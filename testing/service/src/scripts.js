// Scripted answers for tests: fail, delay or cut the next requests that match a method and path.
// A script: {method?, path, times = 1, delayMs = 0, hold?, status?, error?: {code, message, details},
//            body?, text?, headers?, drop?}
// `path` matches the request's path with its query, or its path alone; a trailing "*" matches a prefix.
// With `hold` the matching requests wait at the double until the test releases the script, so a test
// sees the page while an answer is outstanding for exactly as long as it needs, not a guessed time.
import { errorReply, json, text as textReply, empty } from './http.js';

const scripts = [];
/** Script id -> its gate: how many requests wait at it, and whether it is open. */
const gates = new Map();
let nextId = 1;

export function addScript(fields) {
  if (!fields || typeof fields.path !== 'string' || !fields.path.startsWith('/')) {
    throw new Error('a script needs a path beginning with "/"');
  }
  const script = { id: nextId++, times: 1, delayMs: 0, ...fields, method: fields.method?.toUpperCase() };
  scripts.push(script);
  if (script.hold) {
    let open;
    const opened = new Promise((done) => (open = done));
    gates.set(script.id, { waiting: 0, opened, open });
  }
  return script.id;
}

export function clearScripts() {
  scripts.length = 0;
  readRates.clear();
  // Nothing stays stuck behind a script that is gone.
  for (const gate of gates.values()) gate.open();
  gates.clear();
}

/** Waits until the held script is released; at once for a script that holds nothing. */
export async function passGate(script) {
  const gate = gates.get(script.id);
  if (!gate) return;
  gate.waiting += 1;
  await gate.opened;
  gate.waiting -= 1;
}

/** How many requests wait at the script's gate, or null for a script that never held any. */
export function heldBy(id) {
  return gates.get(id)?.waiting ?? null;
}

/** Lets the held requests of a script through, and any that match it later; false when unknown. */
export function releaseScript(id) {
  const gate = gates.get(id);
  if (!gate) return false;
  gate.open();
  return true;
}

function matches(script, method, url, pathname) {
  if (script.method && script.method !== method) return false;
  if (script.path.endsWith('*')) return url.startsWith(script.path.slice(0, -1));
  return script.path === url || script.path === pathname;
}

/** Takes the first script matching this request, counting one use of it, or returns null. */
export function takeScript(method, url, pathname) {
  const index = scripts.findIndex((s) => matches(s, method, url, pathname));
  if (index < 0) return null;
  const script = scripts[index];
  script.times -= 1;
  if (script.times <= 0) scripts.splice(index, 1);
  return script;
}

/** The answer a script gives in place of the route, or null when it only delays. */
export function scriptedReply(script) {
  if (script.status === undefined) return null;
  let reply;
  if (script.error) reply = errorReply(script.status, script.error.code, script.error.message, script.error.details);
  else if (script.text !== undefined) reply = textReply(script.text, script.status);
  else if (script.body !== undefined) reply = json(script.body, script.status);
  else reply = empty(script.status);
  Object.assign(reply.headers, script.headers);
  return reply;
}

/** Request paths whose bodies the double reads slowly: path -> bytes per second. */
const readRates = new Map();

export function setReadRate(path, bytesPerSecond) {
  if (bytesPerSecond > 0) readRates.set(path, bytesPerSecond);
  else readRates.delete(path);
}

export function readRateFor(path) {
  return readRates.get(path) ?? 0;
}
