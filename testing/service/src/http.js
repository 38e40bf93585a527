// Small HTTP helpers shared by every route file: replies, the error envelope, body and cookie parsing.
import { STATUS_CODES } from 'node:http';

/** A reply a route hands back; anything else a route returns is sent as JSON with status 200. */
export class Reply {
  constructor(status, body, headers = {}) {
    this.status = status;
    this.body = body; // a value sent as JSON, a string or Buffer sent as is, or undefined for no body
    this.headers = headers;
  }
}

export function json(body, status = 200, headers = {}) {
  return new Reply(status, body, headers);
}

/** A raw text answer, used by tests that need a body which is not JSON. */
export function text(body, status = 200, contentType = 'text/plain; charset=utf-8') {
  return new Reply(status, String(body), { 'content-type': contentType });
}

export function empty(status = 204, headers = {}) {
  return new Reply(status, undefined, headers);
}

/** The service's failure shape: {error: {code, message, details}} with a non-2xx status. */
export function errorBody(code, message, details) {
  const error = { code, message: message ?? STATUS_CODES[400] };
  if (details !== undefined) error.details = details;
  return { error };
}

/** Thrown by a route to answer with the error envelope. */
export class ApiFailure extends Error {
  constructor(status, code, message, details) {
    super(message ?? code);
    this.status = status;
    this.code = code;
    this.details = details;
  }
}

export function fail(status, code, message, details) {
  return new ApiFailure(status, code, message ?? STATUS_CODES[status] ?? code, details);
}

export function errorReply(status, code, message, details) {
  return json(errorBody(code, message ?? STATUS_CODES[status] ?? code, details), status);
}

export function sendReply(res, reply) {
  if (res.headersSent || res.destroyed) return;
  const headers = { 'cache-control': 'no-store', ...reply.headers };
  let payload;
  if (reply.body === undefined) {
    payload = undefined;
  } else if (typeof reply.body === 'string' || Buffer.isBuffer(reply.body)) {
    payload = reply.body;
    headers['content-type'] ??= 'application/octet-stream';
  } else {
    payload = JSON.stringify(reply.body);
    headers['content-type'] ??= 'application/json; charset=utf-8';
  }
  res.writeHead(reply.status, STATUS_CODES[reply.status] ?? '', headers);
  res.end(payload);
}

const MAX_BODY_BYTES = 160 * 1024 * 1024;

/** The failure of a body whose sender went away before its end. */
export class AbortedBody extends Error {}

/** The whole body; with `bytesPerSecond` it is read no faster, so the sender's progress follows. */
export function readBody(req, bytesPerSecond = 0) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    let ended = false;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(fail(413, 'too_large', 'Body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
      if (bytesPerSecond > 0) {
        req.pause();
        setTimeout(() => req.resume(), (chunk.length / bytesPerSecond) * 1000);
      }
    });
    req.on('end', () => {
      ended = true;
      resolve(Buffer.concat(chunks));
    });
    // A sender that goes away shows as a reset ("error") and then "close", before any end.
    const gone = () => {
      if (!ended) reject(new AbortedBody('The sender went away'));
    };
    req.on('close', gone);
    req.on('error', gone);
  });
}

/** JSON bodies become values; other bodies stay as a Buffer (null when empty). */
export function decodeBody(buffer, contentType = '') {
  if (!buffer.length) return null;
  if (/^application\/json\b/i.test(contentType)) {
    try {
      return JSON.parse(buffer.toString('utf8'));
    } catch {
      throw fail(400, 'invalid_json', 'Body is not valid JSON');
    }
  }
  return buffer;
}

export function parseCookies(header = '') {
  const cookies = {};
  for (const part of header.split(';')) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    const name = part.slice(0, eq).trim();
    if (name) cookies[name] = decodeURIComponent(part.slice(eq + 1).trim());
  }
  return cookies;
}
