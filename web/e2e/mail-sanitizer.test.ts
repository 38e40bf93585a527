// The cleaning of mail HTML in Chromium's own parser (the store harness): what goes, what stays, and
// which addresses survive in links and sources.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { openHarness } from './support/harness';
import { serviceUrl } from './frame-support';

withBrowser();
let page: Page;
beforeAll(async () => {
  page = (await openHarness(browser, serviceUrl())).page;
});
afterAll(() => page.context().close());

/** The cleaned HTML, parsed back, as the answer of `read` in the page. */
function cleaned<T>(html: string, read: (body: HTMLElement) => T): Promise<T> {
  return page.evaluate(
    async ({ html, read }) => {
      const clean = await window.harness!.cleanMailHtml(html);
      const doc = new DOMParser().parseFromString(`<body>${clean}</body>`, 'text/html');
      return (new Function('body', `return (${read})(body)`) as (b: HTMLElement) => T)(doc.body);
    },
    { html, read: read.toString() },
  );
}

describe('cleaning mail HTML', () => {
  it.each([
    ['script', '<p>hola</p><script>parent.x=1</script>'],
    ['base', '<base href="https://evil.test/"><p>hola</p>'],
    ['meta', '<meta http-equiv="refresh" content="0;url=https://evil.test/"><p>hola</p>'],
    ['link', '<link rel="stylesheet" href="https://evil.test/x.css"><p>hola</p>'],
    ['form', '<form action="https://evil.test/post" method="post"><input name="a"></form>'],
    ['iframe', '<iframe src="https://evil.test/"></iframe>'],
    ['object', '<object data="https://evil.test/x.swf"></object>'],
    ['embed', '<embed src="https://evil.test/x.swf">'],
  ])('drops %s', async (tag, html) => {
    expect(await cleaned(html, (body) => [...body.querySelectorAll('*')].map((e) => e.localName))).not.toContain(tag);
  });

  it('drops handlers, keeps a whole document\'s head style and its classes', async () => {
    const html = '<html><head><style>.brand{color:#c0392b}</style></head><body><p class="brand" onclick="x()">Rojo</p><img src="https://img.test/a.png" onerror="x()"></body></html>';
    expect(
      await cleaned(html, (body) => ({
        style: body.querySelector('style')?.textContent,
        p: body.querySelector('p')?.getAttributeNames(),
        img: body.querySelector('img')?.getAttributeNames(),
      })),
    ).toEqual({ style: '.brand{color:#c0392b}', p: ['class'], img: ['src'] });
  });

  it.each([
    ['javascript:alert(1)', null],
    [' JaVaScRiPt:alert(1)', null],
    ['/api/v1/me', null],
    ['relative/page', null],
    ['//evil.test/x', null],
    ['mailto:ana@andes.test', null],
    ['data:text/html,<b>x</b>', null],
    ['https://shop.test/oferta', 'https://shop.test/oferta'],
    ['HTTP://shop.test/', 'HTTP://shop.test/'],
  ])('a link to %s keeps %s, and a kept one opens a new window without opener', async (href, kept) => {
    const link = await cleaned(`<a href="${href}" target="_self">x</a>`, (body) => {
      const a = body.querySelector('a')!;
      return { href: a.getAttribute('href'), target: a.getAttribute('target'), rel: a.getAttribute('rel') };
    });
    expect(link.href).toBe(kept);
    if (kept) expect(link).toEqual({ href: kept, target: '_blank', rel: 'noopener noreferrer' });
  });

  it('opens an SVG link in a new window without opener', async () => {
    const link = await cleaned('<svg><a href="https://shop.test/"><text>x</text></a></svg>', (body) => {
      const a = body.querySelector('a')!;
      return [a.getAttribute('href'), a.getAttribute('target'), a.getAttribute('rel')];
    });
    expect(link).toEqual(['https://shop.test/', '_blank', 'noopener noreferrer']);
  });

  it('gives an image map\'s area what a link gets, whatever the mail asked for', async () => {
    const html = '<map name="m"><area shape="rect" coords="0,0,9,9" href="https://shop.test/" rel="opener" target="_self"></map>';
    const area = await cleaned(html, (body) => {
      const a = body.querySelector('area')!;
      return [a.getAttribute('href'), a.getAttribute('target'), a.getAttribute('rel')];
    });
    expect(area).toEqual(['https://shop.test/', '_blank', 'noopener noreferrer']);
  });

  it('keeps the pictures a mail\'s styles ask for', async () => {
    const html =
      '<style>.a{background-image:image-set(url(https://img.test/a.png) 1x)}.c{cursor:url(https://img.test/c.cur),auto}</style>' +
      '<div class="a c" style="background:url(https://img.test/b.png)">x</div>';
    const kept = await cleaned(html, (body) => [body.querySelector('style')?.textContent, body.querySelector('div')?.getAttribute('style')]);
    expect(kept).toEqual([
      '.a{background-image:image-set(url(https://img.test/a.png) 1x)}.c{cursor:url(https://img.test/c.cur),auto}',
      'background:url(https://img.test/b.png)',
    ]);
  });

  it.each([
    ['cid:logo@mail', null],
    ['/api/v1/files/a', null],
    ['data:image/png;base64,iVBORw0KGgo=', null],
    ['https://img.test/a.png', 'https://img.test/a.png'],
  ])('a picture from %s keeps %s as its source and no source set', async (src, kept) => {
    const image = await cleaned(`<img src="${src}" srcset="/me 2x" alt="logo">`, (body) => {
      const img = body.querySelector('img')!;
      return { src: img.getAttribute('src'), srcset: img.getAttribute('srcset'), alt: img.getAttribute('alt') };
    });
    expect(image).toEqual({ src: kept, srcset: null, alt: 'logo' });
  });
});
