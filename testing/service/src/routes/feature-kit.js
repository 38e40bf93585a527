// Small pieces shared by the feature route files: ids, timestamps and checks of request bodies.
import { fail } from '../http.js';

let counter = 0;

/** A fresh id with a readable prefix; unique for the double's run. */
export function newId(prefix) {
  counter += 1;
  return `${prefix}-${Date.now().toString(36)}-${counter}`;
}

export const nowIso = () => new Date().toISOString();

/** The JSON object body of a request, or an empty object. */
export function bodyOf(req) {
  return req.body && typeof req.body === 'object' && !Buffer.isBuffer(req.body) ? req.body : {};
}

/** A required text field of the body. */
export function needText(body, name, max = 10_000) {
  const value = body[name];
  if (typeof value !== 'string' || !value.trim() || value.length > max) throw fail(400, 'invalid_request', `${name} is required`);
  return value;
}

/** A required list field of the body. */
export function needList(body, name) {
  const value = body[name];
  if (!Array.isArray(value)) throw fail(400, 'invalid_request', `${name} must be a list`);
  return value;
}

/** A raw upload's bytes; a JSON or empty body is refused. */
export function needBytes(req) {
  if (!Buffer.isBuffer(req.body)) throw fail(400, 'invalid_request', 'The file goes as the raw body');
  return req.body;
}
