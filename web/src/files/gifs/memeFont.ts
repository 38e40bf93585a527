// The meme typeface, asked once per page from the web-font service.
import { fontStylesheet } from '../fontService';

let loading: Promise<void> | null = null;

/** Resolves once Anton is loaded or known to be missing (the stylesheet waits at most 3 s); never fails. */
export function loadMemeFont(): Promise<void> {
  loading ??= fontStylesheet('family=Anton&display=swap', 3000).then(async () => {
    await document.fonts?.load('48px Anton').catch(() => []);
  });
  return loading;
}
