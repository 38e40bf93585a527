// Serves a built web client from a folder, with the single-page fallback to index.html.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.wasm': 'application/wasm',
  '.bcmap': 'application/octet-stream',
  '.pfb': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};

async function fileAt(root, relative) {
  const full = normalize(join(root, relative));
  if (full !== root && !full.startsWith(root.endsWith(sep) ? root : root + sep)) return null;
  try {
    const info = await stat(full);
    return info.isFile() ? full : null;
  } catch {
    return null;
  }
}

// A content security policy sent with the pages, as the desktop shell puts one on them; none by default.
let pagePolicy = null;

/** Sends the policy with every page from now on (null: none), so a test runs the client under the shell's rules. */
export function setPagePolicy(policy) {
  pagePolicy = typeof policy === 'string' && policy ? policy : null;
}

function send(res, method, path) {
  const html = extname(path) === '.html';
  res.writeHead(200, {
    'content-type': TYPES[extname(path).toLowerCase()] ?? 'application/octet-stream',
    'cache-control': html ? 'no-cache' : 'public, max-age=3600',
    ...(html && pagePolicy ? { 'content-security-policy': pagePolicy } : {}),
  });
  if (method === 'HEAD') return res.end();
  createReadStream(path).pipe(res);
}

/**
 * A handler for GET and HEAD under `mount` ("/" or "/__harness/"): the file at the path, else that
 * folder's index.html. Returns false when the folder has neither, so the caller can answer 404.
 */
export function staticSite(root, mount = '/') {
  return async (req, res, pathname) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return false;
    let relative;
    try {
      relative = decodeURIComponent(pathname.slice(mount.length));
    } catch {
      return false;
    }
    // Only a page's path falls back to the page: a script that is missing (the service worker of an
    // older build, a stale chunk) is a 404, never HTML its loader would refuse.
    const pageFallback = () => (extname(relative).toLowerCase() === '.js' ? null : fileAt(root, 'index.html'));
    const found = (relative && (await fileAt(root, relative))) || (await pageFallback());
    if (!found) return false;
    send(res, req.method, found);
    return true;
  };
}
