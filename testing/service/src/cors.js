// The desktop shell's pages live on its own scheme, so their requests to the double are
// cross-origin. Only that origin is let in, with credentials, as the service does for its clients.
export const SHELL_PAGE_ORIGIN = 'tolmur-app://localhost';

/**
 * Adds the CORS headers for the shell's pages; answers a preflight itself and returns true then. The
 * socket channel's own server answers CORS for its path.
 */
export function handleCors(req, res, pathname) {
  if (req.headers.origin !== SHELL_PAGE_ORIGIN || pathname.startsWith('/api/socket.io')) return false;
  res.setHeader('access-control-allow-origin', SHELL_PAGE_ORIGIN);
  res.setHeader('access-control-allow-credentials', 'true');
  res.setHeader('vary', 'origin');
  if (req.method !== 'OPTIONS' || !req.headers['access-control-request-method']) return false;
  res.setHeader('access-control-allow-methods', 'GET, POST, PUT, PATCH, DELETE');
  const headers = req.headers['access-control-request-headers'];
  if (headers) res.setHeader('access-control-allow-headers', headers);
  res.setHeader('access-control-max-age', '600');
  res.writeHead(204);
  res.end();
  return true;
}
