// The handwriting fonts of typed signatures, asked once per page from the web-font service.
import { TYPED_FONTS } from './signatureImage';

export const fontServiceHost = 'https://fonts.googleapis.com';
const QUERY = 'family=Caveat:wght@600&family=Dancing+Script:wght@600&family=Great+Vibes&display=swap';
const LINK_WAIT_MS = 4000;

let loading: Promise<void> | null = null;

function stylesheet(): Promise<void> {
  const href = `${fontServiceHost}/css2?${QUERY}`;
  if (document.querySelector(`link[rel="stylesheet"][href="${href}"]`)) return Promise.resolve();
  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = href;
  return new Promise<void>((done) => {
    const timer = setTimeout(done, LINK_WAIT_MS);
    const finish = () => {
      clearTimeout(timer);
      done();
    };
    link.addEventListener('load', finish, { once: true });
    link.addEventListener('error', finish, { once: true });
    document.head.append(link);
  });
}

/** Resolves once the fonts are loaded or known to be missing; failures are ignored. */
export function loadTypedFonts(): Promise<void> {
  loading ??= stylesheet().then(async () => {
    if (!document.fonts?.load) return;
    await Promise.all(TYPED_FONTS.map((font) => document.fonts.load(`600 64px "${font}"`).catch(() => [])));
  });
  return loading;
}
