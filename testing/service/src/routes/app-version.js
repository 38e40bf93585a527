// The desktop builds the service announces, per platform. The double announces the shell's own
// version; tests that need a newer build script the answer.
import { ApiFailure } from '../http.js';
import { requireUser } from '../sessions.js';

const API = '/api/v1';
const PLATFORMS = new Set(['windows', 'mac']);

export default function registerAppVersion(app) {
  app.get(`${API}/app-version`, (req) => {
    requireUser(req);
    const platform = req.query.get('platform') ?? '';
    if (!PLATFORMS.has(platform)) throw new ApiFailure(400, 'invalid_platform', 'platform must be windows or mac');
    const lang = req.query.get('lang') === 'en-US' ? 'en' : 'es';
    return {
      latestBuild: 320,
      latestVersion: '0.3.20',
      url: `https://tolmur.test/descargas/${platform}?lang=${lang}`,
    };
  });
}
