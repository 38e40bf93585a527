// GIF search and meme templates: a small deterministic catalogue behind a switchable provider, the
// GIF post that turns a pick into an attachment, and the public preview and template images.
import { Reply, fail } from '../http.js';
import { encodePng } from '../png.js';
import { requireUser } from '../sessions.js';
import { defineSlice, state } from '../state.js';
import { storeTestAttachment } from './files.js';
import { memberConversation } from './messages.js';

const API = '/api/v1';
const PAGE = 12;
const TOTAL = 30;
const GIF_HOST = 'https://media.gifs.test';

/** The providers the double can stand in for; "tenor" stands for any other one. */
export const PROVIDERS = {
  klipy: { poweredBy: { url: 'https://klipy.com', label: 'Powered by KLIPY' }, attribution: 'GIF vía KLIPY' },
  openverse: { poweredBy: { url: 'https://openverse.org', label: 'Openverse · Wikimedia Commons' }, attribution: null },
  tenor: { poweredBy: null, attribution: null },
};

// `served`: every GIF handed out by url, so a post names one the catalogue gave.
defineSlice('gifs', () => ({ provider: 'klipy', poweredBy: undefined, served: new Map() }));

// A 1 x 1 GIF: every preview and every posted GIF is this image; the tiles take their shape from the
// dimensions the catalogue gives.
const ONE_PIXEL_GIF = Buffer.from('R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==', 'base64');

const slug = (text) => text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'x';

/** The shape of the i-th item: a query holding "ancho" gives 10:1 GIFs, "alto" 1:10, else four shapes in turn. */
function shapeOf(q, i) {
  if (/ancho/i.test(q)) return [1000, 100];
  if (/alto/i.test(q)) return [100, 1000];
  return [[200, 200], [200, 300], [300, 200], [200, 400]][i % 4];
}

/** The i-th GIF of a query ("" for the featured list) under the current provider. */
function gifAt(provider, q, lang, i) {
  const base = q ? slug(q) : 'trending';
  const id = `${provider}-${base}-${i}`;
  const title = q ? `${q} ${i + 1}` : `${lang === 'en' ? 'Featured' : 'Destacado'} ${i + 1}`;
  const [width, height] = shapeOf(q, i);
  const item = { id, title, previewUrl: `${API}/gifs/preview/${id}.gif`, url: `${GIF_HOST}/${id}.gif`, width, height };
  if (provider === 'openverse') item.attribution = `«${title}» por Autora ${i + 1}, CC BY-SA 4.0`;
  return item;
}

/** One page: from the cursor's offset, the item before it repeated (as real providers do across pages). */
function gifPage(q, lang, cursor) {
  const { provider } = state.gifs;
  const offset = cursor ? Number(cursor) : 0;
  if (!Number.isInteger(offset) || offset < 0) throw fail(400, 'invalid_request', 'cursor is not valid');
  const total = /^nada\b/i.test(q) ? 0 : TOTAL;
  const start = offset > 0 ? offset - 1 : 0;
  const end = Math.min(total, offset + PAGE);
  const items = [];
  for (let i = start; i < end; i++) items.push(gifAt(provider, q, lang, i));
  for (const item of items) state.gifs.served.set(item.url, { provider, item });
  const poweredBy = state.gifs.poweredBy !== undefined ? state.gifs.poweredBy : PROVIDERS[provider].poweredBy;
  return { items, ...(end < total ? { next: String(end) } : {}), provider, ...(poweredBy ? { poweredBy } : {}) };
}

function langOf(req) {
  const lang = req.query.get('lang') ?? 'es';
  if (lang !== 'es' && lang !== 'en') throw fail(400, 'invalid_request', 'lang is es or en');
  return lang;
}

/** The catalogue item a posted url names, with the provider that gave it. */
function gifOfUrl(url) {
  const found = typeof url === 'string' ? state.gifs.served.get(url) : undefined;
  if (!found) throw fail(400, 'invalid_gif', 'Ese GIF no es del catálogo');
  return found;
}

// ---- PNG images for the meme templates: a two-colour band pattern, enough to see and to decode.

/** An RGB PNG of that size: horizontal bands of two colours. */
export function bandedPng(width, height, [r1, g1, b1], [r2, g2, b2]) {
  const row = 1 + width * 3;
  const raw = Buffer.alloc(row * height);
  for (let y = 0; y < height; y++) {
    const [r, g, b] = Math.floor(y / 40) % 2 ? [r2, g2, b2] : [r1, g1, b1];
    for (let x = 0; x < width; x++) raw.set([r, g, b], y * row + 1 + x * 3);
  }
  return encodePng(width, height, 3, raw);
}

/** The templates; "t-roto" is listed with an image the double never serves. */
export const TEMPLATES = [
  { id: 't-hola', title: '¡Hola!', width: 1000, height: 600, colors: [[30, 90, 160], [240, 200, 60]],
    sourceUrl: 'https://commons.wikimedia.org/wiki/File:Hola.png', attribution: 'Plantilla «¡Hola!» por Autor Uno, CC BY 4.0' },
  { id: 't-signos', title: '¿¡…!?', width: 600, height: 600, colors: [[120, 40, 40], [220, 220, 220]] },
  { id: 't-gato', title: 'Gato serio', width: 400, height: 500, colors: [[60, 60, 60], [200, 160, 120]],
    sourceUrl: 'javascript:alert(1)' },
  { id: 't-roto', title: 'Plantilla rota', width: 500, height: 500, colors: [[0, 0, 0], [255, 255, 255]] },
];

const pngs = new Map();
function templatePng(template) {
  if (!pngs.has(template.id)) pngs.set(template.id, bandedPng(template.width, template.height, ...template.colors));
  return pngs.get(template.id);
}

function templateRecord({ id, title, width, height, sourceUrl, attribution }) {
  return {
    id, title, width, height,
    url: `${API}/memes/images/${id}.png`,
    previewUrl: `${API}/memes/images/${id}.png?preview=1`,
    ...(sourceUrl ? { sourceUrl } : {}),
    ...(attribution ? { attribution } : {}),
  };
}

const image = (bytes, type) => new Reply(200, bytes, { 'content-type': type, 'cache-control': 'public, max-age=60' });

export default function registerGifs(app) {
  app.get(`${API}/gifs/trending`, (req) => {
    requireUser(req);
    return gifPage('', langOf(req), req.query.get('cursor'));
  });
  app.get(`${API}/gifs/search`, (req) => {
    requireUser(req);
    const q = (req.query.get('q') ?? '').trim();
    if (!q || q.length > 100) throw fail(400, 'invalid_request', 'q needs 1 to 100 characters');
    return gifPage(q, langOf(req), req.query.get('cursor'));
  });
  // Catalogue previews are public: no authorization. The first GIF of the query "roto" has none.
  app.get(`${API}/gifs/preview/:file`, (req) => {
    if (!/\.gif$/.test(req.params.file) || /-roto-0\.gif$/.test(req.params.file)) throw fail(404, 'not_found', 'No such preview');
    return image(ONE_PIXEL_GIF, 'image/gif');
  });
  app.post(`${API}/conversations/:id/gifs`, (req) => {
    const user = requireUser(req);
    const conversation = memberConversation(user, req.params.id);
    if (conversation.canPost === false) throw fail(403, 'forbidden', 'No puedes escribir aquí');
    const { provider, item } = gifOfUrl(req.body?.url);
    const free = provider === 'openverse';
    const attachment = storeTestAttachment({
      ownerId: user.id,
      conversationId: conversation.id,
      name: `${item.id}.gif`,
      contentType: 'image/gif',
      kind: 'image',
      base64: ONE_PIXEL_GIF.toString('base64'),
      width: item.width,
      height: item.height,
      ...(free
        ? { provenance: { title: item.title, author: item.attribution.replace(/^.* por (.*), .*$/, '$1'), license: 'CC BY-SA 4.0',
            sourceUrl: `https://commons.wikimedia.org/wiki/File:${item.id}.gif`, licenseUrl: 'https://creativecommons.org/licenses/by-sa/4.0/' } }
        : {}),
    });
    return { attachment, attribution: free ? item.attribution : PROVIDERS[provider].attribution ?? item.title };
  });

  app.get(`${API}/memes/templates`, (req) => {
    requireUser(req);
    return { items: TEMPLATES.map(templateRecord), poweredBy: { url: 'https://commons.wikimedia.org', label: 'Wikimedia Commons' } };
  });
  // Template images are public catalogue images too.
  app.get(`${API}/memes/images/:file`, (req) => {
    const template = TEMPLATES.find((t) => `${t.id}.png` === req.params.file);
    if (!template || (template.id === 't-roto' && req.query.get('preview') !== '1')) throw fail(404, 'not_found', 'No such template image');
    return image(templatePng(template), 'image/png');
  });

  if (app.options?.test) {
    // {provider, poweredBy?}: the catalogue the next answers come from; poweredBy null leaves it out,
    // any other value replaces the provider's own, until the next reset.
    app.post('/__test/gifs', (req) => {
      const { provider, poweredBy } = req.body ?? {};
      if (!PROVIDERS[provider]) throw fail(400, 'bad_request', `provider is one of ${Object.keys(PROVIDERS).join(', ')}`);
      Object.assign(state.gifs, { provider, poweredBy });
      return { provider, poweredBy };
    });
  }
}
