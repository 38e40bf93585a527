import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { repoRoot } from './support/service';
import { newContext, serviceUrl } from './frame-support';

withBrowser();

const builtPage = () => readFileSync(resolve(repoRoot, 'web/dist/index.html'), 'utf8');

describe('the built page', () => {
  it('carries no inline script and loads /theme-init.js before every style sheet', () => {
    const html = builtPage();
    const scripts = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)];
    expect(scripts.length).toBeGreaterThan(1);
    for (const [, attributes, body] of scripts) {
      expect(attributes).toMatch(/\bsrc=/);
      expect(body.trim()).toBe('');
    }
    const themeInit = html.indexOf('<script src="/theme-init.js">');
    const firstSheet = html.search(/<link[^>]*rel="stylesheet"/);
    expect(themeInit).toBeGreaterThan(0);
    expect(themeInit).toBeLessThan(firstSheet);
    expect(html).toMatch(/<link rel="stylesheet" href="https:\/\/fonts\.googleapis\.com\/css2\?[^"]*family=Manrope/);
    expect(html).toMatch(/<html lang="es">/);
  });

  it('serves the manifest and the build file', async () => {
    const manifest = await fetch(serviceUrl() + '/manifest.webmanifest');
    expect(manifest.status).toBe(200);
    const m = await manifest.json();
    expect(m).toMatchObject({ name: 'tolmur', start_url: './', display: 'standalone', share_target: { action: './share', method: 'POST' } });
    const version = await fetch(serviceUrl() + '/version.json');
    expect(version.status).toBe(200);
    const v = await version.json();
    expect(Object.keys(v)).toEqual(['build']);
    expect(typeof v.build).toBe('string');
  });

  it('loads no script from outside and renders while the web-font service is unreachable', async () => {
    const context = await newContext(browser);
    const page = await context.newPage();
    const scripts: string[] = [];
    page.on('request', (r) => {
      if (r.resourceType() === 'script') scripts.push(r.url());
    });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('form button[type="submit"]');
    expect(scripts.length).toBeGreaterThan(0);
    for (const url of scripts) expect(new URL(url).origin).toBe(serviceUrl());
    const font = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
    expect(font).toMatch(/^Manrope, "Tolmur Symbols", system-ui/);
    await context.close();
  });

  it('draws emoji icons from a colour face while spaces and digits keep the text faces', async () => {
    const context = await newContext(browser);
    const page = await context.newPage();
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('form button[type="submit"]');
    const stacks = await page.evaluate(() => {
      const measure = (family: string, text: string) => {
        const probe = document.createElement('span');
        probe.style.cssText = `font-family: ${family}; font-size: 40px; white-space: pre; position: absolute`;
        probe.textContent = text;
        document.body.append(probe);
        const result = { width: probe.getBoundingClientRect().width, family: getComputedStyle(probe).fontFamily };
        probe.remove();
        return result;
      };
      return ([['--sans', 'sans-serif'], ['--serif', 'serif'], ['--mono', 'monospace']] as const).map(([token, generic]) => {
        const stack = `var(${token})`;
        const family = measure(stack, '').family;
        const textFaces = family.slice(0, family.indexOf(', "Apple Color Emoji"'));
        return {
          family,
          generic,
          spaced: measure(stack, ' 0 1 ').width,
          textSpaced: measure(textFaces, ' 0 1 ').width,
          bell: measure(stack, '\u{1F514}').width,
          missing: measure(stack, '\u{10FFFD}').width,
        };
      });
    });
    for (const s of stacks) {
      expect(s.family).toMatch(new RegExp(`, ${s.generic}, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji"$`));
      expect(s.family.split(', ')[1]).toBe('"Tolmur Symbols"');
      expect(s.spaced).toBe(s.textSpaced);
      expect(s.bell).not.toBe(s.missing);
    }
    await context.close();
  });

  it('draws the rare symbols of its texts from its own face, fetched only once one shows', async () => {
    const context = await newContext(browser);
    const page = await context.newPage();
    const fonts: string[] = [];
    page.on('request', (r) => {
      if (r.resourceType() === 'font') fonts.push(new URL(r.url()).pathname);
    });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('form button[type="submit"]');
    await page.evaluate(() => document.fonts.ready);
    expect(fonts).not.toContain('/fonts/tolmur-symbols.woff2');

    const symbols = ['\u2317', '\u2442', '\u24D8', '\u26F6', '\u29C9', '\u2B73', '\uFF0B'];
    await page.evaluate((text) => {
      const probe = document.createElement('span');
      probe.id = 'symbols';
      probe.style.fontFamily = 'var(--sans)';
      probe.textContent = text;
      document.body.append(probe);
      return document.fonts.ready;
    }, symbols.join(''));
    expect(fonts).toContain('/fonts/tolmur-symbols.woff2');
    // The engine's own account of which font drew the node's glyphs: a symbol no face has would be
    // drawn by a system fallback (or as a box), never by the bundled face.
    const cdp = await context.newCDPSession(page);
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#symbols' });
    const { fonts: used } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    expect(used).toEqual([expect.objectContaining({ familyName: 'Tolmur Symbols', glyphCount: symbols.length })]);
    await context.close();
  });
});
