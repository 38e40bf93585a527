import type { Plugin } from 'vite';

/** An inline script: a script element with content and no `src`. */
const INLINE_SCRIPT = /<script\b(?![^>]*\bsrc=)[^>]*>\s*\S[\s\S]*?<\/script>/i;

/**
 * Writes `/version.json` with the build's identifier, hands the same identifier to the code as
 * `__BUILD_ID__`, and refuses a page with an inline script, which the shell's policy would block.
 */
export function pageFiles(buildId: string): Plugin {
  return {
    name: 'tolmur-page-files',
    config: () => ({ define: { __BUILD_ID__: JSON.stringify(buildId) } }),
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        if (INLINE_SCRIPT.test(html)) throw new Error('index.html must not carry an inline script');
        return html;
      },
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'version.json', source: JSON.stringify({ build: buildId }) + '\n' });
    },
  };
}
