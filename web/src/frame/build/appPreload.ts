import type { HtmlTagDescriptor, Plugin, Rollup } from 'vite';

type OutputBundle = Rollup.OutputBundle;
type OutputChunk = Rollup.OutputChunk;

/**
 * The page's first script only loads the app once the start screen is painted; this names the app's
 * scripts and style sheets in the page, as its own entry's would be, so they load alongside the page
 * and its styles are in force before the first paint, as they were when the app was the entry.
 */
export function appPreload(appModule: RegExp): Plugin {
  return {
    name: 'tolmur-app-preload',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html, { bundle }) {
        const app = bundle && appChunk(bundle, appModule);
        if (!bundle || !app) return html;
        const tags: HtmlTagDescriptor[] = [];
        const named = (href: string) => html.includes(`"/${href}"`);
        for (const chunk of staticGraph(bundle, app)) {
          if (!named(chunk.fileName)) tags.push(link('modulepreload', chunk.fileName));
          for (const css of chunk.viteMetadata?.importedCss ?? []) if (!named(css)) tags.push(link('stylesheet', css));
        }
        return { html, tags };
      },
    },
  };
}

const link = (rel: string, fileName: string): HtmlTagDescriptor => ({
  tag: 'link',
  attrs: { rel, crossorigin: true, href: `/${fileName}` },
  injectTo: 'head',
});

function appChunk(bundle: OutputBundle, appModule: RegExp): OutputChunk | undefined {
  return Object.values(bundle).find(
    (file): file is OutputChunk => file.type === 'chunk' && !!file.facadeModuleId && appModule.test(file.facadeModuleId),
  );
}

/** The chunk and every chunk it imports statically, each once, a chunk before those it imports. */
function staticGraph(bundle: OutputBundle, from: OutputChunk): OutputChunk[] {
  const seen = new Set<string>();
  const out: OutputChunk[] = [];
  const visit = (chunk: OutputChunk) => {
    if (seen.has(chunk.fileName)) return;
    seen.add(chunk.fileName);
    out.push(chunk);
    for (const name of chunk.imports) {
      const next = bundle[name];
      if (next?.type === 'chunk') visit(next);
    }
  };
  visit(from);
  return out;
}
