// The document the mail reader shows: the mail's HTML cleaned of everything that could run, post,
// navigate or reach the app's own origin, inside a head that fixes the reader's look and policy.
import DOMPurify, { type DOMPurify as Purifier } from 'dompurify';
import { ownedMailCache, ownedMailEntry } from './mailCaches';

/** No scripts and no forms; links may open new windows that do not inherit the sandbox. */
export const MAIL_FRAME_SANDBOX = 'allow-same-origin allow-popups allow-popups-to-escape-sandbox';

export const MAIL_FRAME_POLICY = "default-src 'none'; img-src https: http: data:; style-src 'unsafe-inline' https:; font-src https: data:";

const READER_STYLE = [
  ':root{color-scheme:light}',
  'html,body{margin:0;background:#fff;color:#1f1f1f;font:14px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;overflow-wrap:anywhere;word-break:break-word;min-width:0}',
  'body{padding:12px;box-sizing:border-box}',
  'img{max-width:100%;height:auto}',
  'table{max-width:100%!important}',
  'td,th{overflow-wrap:anywhere;word-break:break-word}',
  'pre{white-space:pre-wrap}',
  'a{color:#1a5fd6}',
  '.mail-image-placeholder{display:inline-block;border:1px dashed #b8bec8;padding:8px 10px;border-radius:6px;color:#5f6673;background:#f6f7f9;font-size:13px}',
  '.mail-empty-image-wrapper{height:auto!important;min-height:0!important;max-height:none!important}',
].join('');

const READER_HEAD =
  '<meta charset="utf-8">' +
  `<meta http-equiv="Content-Security-Policy" content="${MAIL_FRAME_POLICY}">` +
  // The frame's own referrer policy does not reach the images of a document given as its source.
  '<meta name="referrer" content="no-referrer">' +
  '<base target="_blank">' +
  '<meta name="color-scheme" content="light">' +
  `<style>${READER_STYLE}</style>`;

const FORBIDDEN_TAGS = ['script', 'base', 'meta', 'link', 'form', 'iframe', 'frame', 'frameset', 'object', 'embed', 'noscript'];
const FORBIDDEN_ATTRIBUTES = ['action', 'formaction', 'srcset', 'ping'];
/** Attributes that name an address; a relative one would resolve against the app's own page. */
const ADDRESS_ATTRIBUTES = ['href', 'xlink:href', 'src', 'poster', 'background', 'cite', 'longdesc', 'usemap', 'data'];
const WEB_ADDRESS = /^\s*https?:\/\//i;

let purifier: Purifier | null = null;

function mailPurifier(): Purifier {
  if (purifier) return purifier;
  const instance = DOMPurify(window);
  instance.addHook('afterSanitizeAttributes', (node) => {
    // Most nodes of a long mail are bare: they have no address to check and no link to open.
    if (!node.hasAttributes()) return;
    for (const name of ADDRESS_ATTRIBUTES) {
      const value = node.getAttribute(name);
      if (value !== null && !WEB_ADDRESS.test(value)) node.removeAttribute(name);
    }
    const link = node.getAttribute('href') ?? node.getAttribute('xlink:href');
    // An image map's area is a link as much as an anchor is.
    const tag = node.nodeName.toLowerCase();
    if ((tag === 'a' || tag === 'area') && link !== null) {
      node.setAttribute('target', '_blank');
      node.setAttribute('rel', 'noopener noreferrer');
    }
  });
  purifier = instance;
  return instance;
}

const CLEANING = {
  // A mail is usually a whole document; its head styles must survive as part of the body.
  FORCE_BODY: true,
  FORBID_TAGS: FORBIDDEN_TAGS,
  FORBID_ATTR: FORBIDDEN_ATTRIBUTES,
  ADD_ATTR: ['target'],
};

/** The mail's HTML without scripts, handlers, forms, frames, document-level elements or non-web addresses. */
export function cleanMailHtml(html: string): string {
  return mailPurifier().sanitize(html, CLEANING);
}

/**
 * The cleaned mail as nodes of an inert document, where nothing loads, to be moved into the reader's
 * document: the mail is parsed once, and no serialised text is parsed again.
 */
export function cleanMailNodes(html: string): DocumentFragment {
  // Null only for input that cannot be parsed at all: nothing of it is shown.
  return mailPurifier().sanitize(html, { ...CLEANING, RETURN_DOM_FRAGMENT: true }) ?? new DocumentFragment();
}

/** By the mail's HTML itself; a long mail's nodes weigh many times its text, so only a few stay. */
const cleanedMails = ownedMailCache<DocumentFragment>(3);

/**
 * `cleanMailNodes` of a mail, cleaned once while it is kept: the reader copies from these nodes and
 * never moves them, so a mail opened again skips the cleaning.
 */
export function cleanedMail(html: string): DocumentFragment {
  return ownedMailEntry(cleanedMails, html, () => cleanMailNodes(html));
}

/** The reader's document before the mail is put in its body: its look and its policy, in force from the start. */
export const MAIL_FRAME_SHELL = `<!doctype html><html><head>${READER_HEAD}</head><body></body></html>`;
