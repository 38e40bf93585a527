// The web-font service: its host is fixed when the client is built (empty: no font service, the
// fallback fonts show), and each typeface family is asked for once through a stylesheet link.

export const fontServiceHost: string = __FONT_SERVICE_HOST__.replace(/\/+$/, '');

/**
 * Adds the service's stylesheet for the query unless the page has it, and resolves once it loaded,
 * failed or waited `waitMs`; never fails.
 */
export function fontStylesheet(query: string, waitMs: number): Promise<void> {
  if (!fontServiceHost) return Promise.resolve();
  const href = `${fontServiceHost}/css2?${query}`;
  if (document.querySelector(`link[rel="stylesheet"][href="${href}"]`)) return Promise.resolve();
  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = href;
  return new Promise<void>((done) => {
    const timer = setTimeout(done, waitMs);
    const finish = () => {
      clearTimeout(timer);
      done();
    };
    link.addEventListener('load', finish, { once: true });
    link.addEventListener('error', finish, { once: true });
    document.head.append(link);
  });
}
