// The handwriting fonts of typed signatures, asked once per page from the web-font service.
import { fontStylesheet } from '../fontService';
import { TYPED_FONTS } from './signatureImage';

const QUERY = 'family=Caveat:wght@600&family=Dancing+Script:wght@600&family=Great+Vibes&display=swap';
const LINK_WAIT_MS = 4000;

let loading: Promise<void> | null = null;

/** Resolves once the fonts are loaded or known to be missing; failures are ignored. */
export function loadTypedFonts(): Promise<void> {
  loading ??= fontStylesheet(QUERY, LINK_WAIT_MS).then(async () => {
    if (!document.fonts?.load) return;
    await Promise.all(TYPED_FONTS.map((font) => document.fonts.load(`600 64px "${font}"`).catch(() => [])));
  });
  return loading;
}
