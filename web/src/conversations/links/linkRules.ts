// The small rules of shared links: providers and kinds with their icons, the meta line of a preview,
// which addresses may be opened or loaded, and the folding of runs of link-only messages into one row.
import type { LinkPreview, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import type { ListItem, MessageRows } from '../view/messageList';
import { twoDigits } from '../../core/calendarKeys';
import { sharedPrefix } from '../../core/helpers';

export const linkProviders: Readonly<Record<string, { name: string; icon: string }>> = {
  youtube: { name: 'YouTube', icon: '▶' },
  tiktok: { name: 'TikTok', icon: '♪' },
  instagram: { name: 'Instagram', icon: '◎' },
  x: { name: 'X', icon: '𝕏' },
  linkedin: { name: 'LinkedIn', icon: 'in' },
  facebook: { name: 'Facebook', icon: 'f' },
  vimeo: { name: 'Vimeo', icon: '▶' },
  spotify: { name: 'Spotify', icon: '♫' },
  google: { name: 'Google', icon: 'G' },
  github: { name: 'GitHub', icon: '⌥' },
};

export const linkKindIcons: Readonly<Record<string, string>> = {
  video: '▶',
  short: '▮',
  post: '✎',
  article: '¶',
  audio: '♫',
  image: '▣',
  doc: '▤',
  code: '⌥',
  link: '↗',
};

const provider = (key: string | null | undefined) => (key && Object.hasOwn(linkProviders, key) ? linkProviders[key] : null);

/** The icon a preview shows: its provider's, else its kind's, else the plain link's. */
export function linkIcon(p: Pick<LinkPreview, 'provider' | 'kind'>): string {
  return provider(p.provider)?.icon ?? (p.kind && Object.hasOwn(linkKindIcons, p.kind) ? linkKindIcons[p.kind] : linkKindIcons.link);
}

/** The class naming the provider for the cards' colours; "prov-web" for none. */
export function providerClass(p: Pick<LinkPreview, 'provider'>): string {
  return `prov-${provider(p.provider) ? p.provider : 'web'}`;
}

/** A video's length: "1:02:05" from an hour on, else "4:07"; nothing for none. */
export function formatPreviewDuration(seconds: number | null | undefined): string {
  if (!seconds || !Number.isFinite(seconds) || seconds <= 0) return '';
  const total = Math.round(seconds);
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  return h > 0 ? `${h}:${twoDigits(m)}:${twoDigits(s)}` : `${m}:${twoDigits(s)}`;
}

/** The host name without "www.", or the address itself when it does not parse. */
export function hostOf(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

/** Provider (else site, else host), kind, author and duration, as far as known. */
export function linkMetaLine(p: LinkPreview): string {
  const kind = p.kind && p.kind !== 'link' && Object.hasOwn(linkKindIcons, p.kind) ? translate(`link.kind.${p.kind}`) : '';
  return [provider(p.provider)?.name ?? (p.siteName || hostOf(p.url)), kind, p.author ?? '', formatPreviewDuration(p.durationSec)].filter(Boolean).join(' · ');
}

/** The address when it may be opened from a card or row: web addresses only. */
export function openableUrl(url: string | null | undefined): string | null {
  if (!url) return null;
  try {
    const protocol = new URL(url).protocol;
    return protocol === 'http:' || protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

/** Where the service keeps the pictures of link previews. */
const PREVIEW_PICTURES = '/api/v1/link-images/';
const ANY_ORIGIN = 'https://service.invalid';

/**
 * A preview picture's path at the service, as the request layer will send it, when it is one of the
 * service's preview pictures: addresses elsewhere would let a sender see who reads, and another path
 * of the service (reached with "..", escaped dots or backslashes) would be fetched with the session.
 */
export function serviceImagePath(url: string | null | undefined): string | null {
  if (!url || !url.startsWith('/') || url.startsWith('//') || url.startsWith('/\\')) return null;
  let parsed: URL;
  try {
    parsed = new URL(url, ANY_ORIGIN);
  } catch {
    return null;
  }
  if (parsed.origin !== ANY_ORIGIN || !parsed.pathname.startsWith(PREVIEW_PICTURES)) return null;
  const name = parsed.pathname.slice(PREVIEW_PICTURES.length);
  // One segment, nothing the service would read as another folder.
  if (!name || /[/\\]|%2f|%5c|%2e/i.test(name)) return null;
  return parsed.pathname + parsed.search;
}

/** The previews of a message: its list when it has one, else its single preview. */
export function previewsOf(m: Pick<Message, 'linkPreview' | 'linkPreviews'>): LinkPreview[] {
  if (m.linkPreviews?.length) return m.linkPreviews;
  return m.linkPreview ? [m.linkPreview] : [];
}

const LARGE_CARD_PX = 390;
const LARGE_CARD_NO_IMAGE_PX = 110;
const COMPACT_CARD_PX = 36;

/** About how tall a message's previews draw, for placing rows not measured yet. */
export function previewsHeight(m: Pick<Message, 'linkPreview' | 'linkPreviews'>, mode: 'large' | 'compact' | 'none'): number {
  if (mode === 'none') return 0;
  const previews = previewsOf(m);
  if (previews.length !== 1 || mode !== 'large') return previews.length * COMPACT_CARD_PX;
  return serviceImagePath(previews[0].imageUrl) ? LARGE_CARD_PX : LARGE_CARD_NO_IMAGE_PX;
}

const WEB_LINK = /\bhttps?:\/\/[^\s<>"'`]+/giu;

/** The web addresses of a text, in order. */
export function webLinksIn(text: string): string[] {
  return text.match(WEB_LINK) ?? [];
}

const MAX_REST = 24;
const linkOnly = new WeakMap<Message, boolean>();

/** A plain text message that is one or more links with at most a few words around them. */
export function isLinkOnlyMessage(m: Message): boolean {
  let known = linkOnly.get(m);
  if (known === undefined) {
    const plain = (m.kind ?? 'text') === 'text' && !m.deletedAt && !m.replyTo && !m.forwarded && !m.attachments?.length;
    known = plain && webLinksIn(m.body).length > 0 && m.body.replace(WEB_LINK, '').replace(/\s+/g, ' ').trim().length <= MAX_REST;
    linkOnly.set(m, known);
  }
  return known;
}

const RUN_GAP_MS = 600_000;
const MIN_GROUP = 3;

export type LinkGroupItem = Extract<ListItem, { type: 'links' }>;

// The same run gives the same item, and a row after a group the same copy, so that the rows that
// follow keep their identity from one build to the next.
const groups = new WeakMap<Message, LinkGroupItem>();
const uncontinued = new WeakMap<ListItem, ListItem>();

function groupItem(msgs: Message[]): LinkGroupItem {
  const held = groups.get(msgs[0]);
  if (held && held.msgs.length === msgs.length && held.msgs.every((m, i) => m === msgs[i])) return held;
  const item: LinkGroupItem = { type: 'links', key: `lg${msgs[0].id}`, msgs };
  groups.set(msgs[0], item);
  return item;
}

function standalone(item: ListItem): ListItem {
  if (item.type !== 'msg' || !item.cont) return item;
  let copy = uncontinued.get(item);
  if (!copy) {
    copy = { ...item, cont: false };
    uncontinued.set(item, copy);
  }
  return copy;
}

const at = (m: Message) => Date.parse(m.createdAt);

/** How one fold of the rows went, so that the next fold of rows that share a leading run with them resumes where they part. */
export interface LinkFold {
  rows: MessageRows;
  from: readonly ListItem[];
  expanded: ReadonlySet<string>;
  highlightedSeq: number | null;
  baseReadSeq: number;
  /** clean[i]: how many rows the first i items gave when no run was open after them, else -1. */
  clean: Int32Array;
  /** The last item of the first run that folded; the count of items when none did. */
  foldedAt: number;
}

interface FoldStart {
  at: number;
  /** The rows of the items before `at`; null while no run folded, when they are those items. */
  out: ListItem[] | null;
  clean: Int32Array;
  foldedAt: number;
}

/**
 * Folds the items from `start.at` on, after the rows of those before, which ended with no run open.
 * A row after a group loses its continuation, as the group stands between them.
 */
function foldFrom(items: readonly ListItem[], expanded: ReadonlySet<string>, highlightedSeq: number | null, baseReadSeq: number, start: FoldStart): FoldStart {
  const { clean } = start;
  let { out, foldedAt } = start;
  let run: Extract<ListItem, { type: 'msg' }>[] = [];
  let afterGroup = false;
  const rowsSoFar = (index: number) => (out ? out.length : index);
  /** Ends the open run, whose last item is at `last`. */
  const close = (last: number) => {
    const msgs = run.map((r) => r.m);
    const folds = msgs.length >= MIN_GROUP && !expanded.has(`lg${msgs[0].id}`) && !msgs.some((m) => m.seq === highlightedSeq || m.seq > baseReadSeq);
    if (folds) {
      // Until the first group the rows are the items themselves.
      out ??= items.slice(0, last + 1 - run.length);
      out.push(groupItem(msgs));
      foldedAt = Math.min(foldedAt, last);
      afterGroup = true;
    } else {
      out?.push(...run);
      afterGroup = false;
    }
    run = [];
  };
  clean[start.at] = rowsSoFar(start.at);
  for (let index = start.at; index < items.length; index++) {
    const item = items[index];
    const joins = item.type === 'msg' && isLinkOnlyMessage(item.m) && !item.m.reactions?.length;
    if (run.length > 0) {
      const last = run[run.length - 1].m;
      if (!joins || item.type !== 'msg' || item.m.authorId !== last.authorId || at(item.m) - at(last) > RUN_GAP_MS) close(index - 1);
    }
    if (joins && item.type === 'msg') {
      run.push(item);
      clean[index + 1] = -1;
      continue;
    }
    out?.push(afterGroup ? standalone(item) : item);
    afterGroup = false;
    clean[index + 1] = rowsSoFar(index + 1);
  }
  if (run.length > 0) {
    close(items.length - 1);
    clean[items.length] = -1;
  }
  return { at: items.length, out, clean, foldedAt };
}

/**
 * Runs of three or more link-only messages without reactions, by one author with at most ten
 * minutes between neighbours, as one item each; a run stays as single rows once expanded, while it
 * holds the highlighted message, or when any of it came after the read position the view opened at.
 * Returns the list itself when nothing folds.
 */
export function groupLinkMessages(items: readonly ListItem[], expanded: ReadonlySet<string>, highlightedSeq: number | null, baseReadSeq: number): readonly ListItem[] {
  return foldFrom(items, expanded, highlightedSeq, baseReadSeq, { at: 0, out: null, clean: new Int32Array(items.length + 1), foldedAt: items.length }).out ?? items;
}

/** Where a fold of `items` can take over the previous one: the last item both share after which no run was open. */
function resumeFrom(previous: LinkFold | null, items: readonly ListItem[], expanded: ReadonlySet<string>, highlightedSeq: number | null, baseReadSeq: number): FoldStart {
  const clean = new Int32Array(items.length + 1);
  const fresh = { at: 0, out: null, clean, foldedAt: items.length };
  if (!previous || previous.expanded !== expanded || previous.highlightedSeq !== highlightedSeq || previous.baseReadSeq !== baseReadSeq) return fresh;
  let at = sharedPrefix(previous.from, items);
  while (at > 0 && previous.clean[at] < 0) at--;
  if (at === 0) return fresh;
  clean.set(previous.clean.subarray(0, at + 1));
  const folded = previous.foldedAt < at;
  return { at, out: folded ? previous.rows.items.slice(0, previous.clean[at]) : null, clean, foldedAt: folded ? previous.foldedAt : items.length };
}

/**
 * The rows with link runs folded, the rows themselves when nothing folds. The rows of messages
 * added at the end of a long window fold on from the last clean point of the previous fold.
 */
export function foldLinkRows(previous: LinkFold | null, rows: MessageRows, expanded: ReadonlySet<string>, highlightedSeq: number | null, baseReadSeq: number): LinkFold {
  const items = rows.items;
  const { out, clean, foldedAt } = foldFrom(items, expanded, highlightedSeq, baseReadSeq, resumeFrom(previous, items, expanded, highlightedSeq, baseReadSeq));
  const folded = out ? { ...rows, items: out, dividerAt: rows.dividerAt < 0 ? -1 : out.findIndex((i) => i.type === 'new') } : rows;
  return { rows: folded, from: items, expanded, highlightedSeq, baseReadSeq, clean, foldedAt };
}
