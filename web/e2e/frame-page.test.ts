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
    expect(font).toMatch(/^Manrope, system-ui/);
    await context.close();
  });

  it('names the colour emoji faces in every type stack, Noto last, before the generic family', async () => {
    const context = await newContext(browser);
    const page = await context.newPage();
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('form button[type="submit"]');
    const stacks = await page.evaluate(() =>
      ['--sans', '--serif', '--mono'].map((token) => {
        const probe = document.createElement('span');
        probe.style.fontFamily = `var(${token})`;
        document.body.append(probe);
        const family = getComputedStyle(probe).fontFamily;
        probe.remove();
        return family;
      }),
    );
    for (const stack of stacks) {
      expect(stack).toMatch(/"Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji", (sans-serif|serif|monospace)$/);
    }
    await context.close();
  });
});
