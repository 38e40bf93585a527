import { it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { layoutPage } from './layout-support';

withBrowser();
const paths = (process.env.SHOT_PATHS ?? '/').split(',');
const sizes = (process.env.SHOT_SIZES ?? '1280x800').split(',').map((s) => s.split('x').map(Number));

it('shots', async () => {
  for (const [width, height] of sizes) {
    const page = await layoutPage(browser, { width, height });
    const errors: string[] = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(String(e)));
    for (const path of paths) {
      await page.evaluate((p) => {
        history.pushState(null, '', p);
        dispatchEvent(new PopStateEvent('popstate'));
      }, path);
      await page.waitForTimeout(1500);
      const name = `${path.replace(/[^a-z0-9]+/gi, '_')}-${width}`;
      await page.screenshot({ path: `/tmp/shots/${name}.png` });
    }
    console.log(width, 'errors', JSON.stringify(errors));
    await page.context().close();
  }
}, 600_000);
