// The web links of stored messages: each address in a body becomes a link record with a preview, and
// the message carries the previews (`linkPreview` for one, `linkPreviews` for several). Previews come
// from what a test registered for the address, else from the address alone.
import { randomUUID } from 'node:crypto';
import { defineSlice, state } from './state.js';

const WEB_LINK = /\bhttps?:\/\/[^\s<>"'`]+/giu;
const TAIL = /[.,;:!?)\]}»”’]+$/u;

const HOST_PROVIDERS = [
  [/(^|\.)(youtube\.com|youtu\.be)$/, 'youtube', 'video'],
  [/(^|\.)tiktok\.com$/, 'tiktok', 'short'],
  [/(^|\.)instagram\.com$/, 'instagram', 'post'],
  [/(^|\.)(x\.com|twitter\.com)$/, 'x', 'post'],
  [/(^|\.)linkedin\.com$/, 'linkedin', 'post'],
  [/(^|\.)facebook\.com$/, 'facebook', 'post'],
  [/(^|\.)vimeo\.com$/, 'vimeo', 'video'],
  [/(^|\.)spotify\.com$/, 'spotify', 'audio'],
  [/(^|\.)google\.com$/, 'google', 'doc'],
  [/(^|\.)github\.com$/, 'github', 'code'],
];

// `records`: every link record in order of sharing; `states`: "userId:linkId" -> {savedAt, seenAt};
// `previews`: address -> the preview fields a test registered for it.
defineSlice('linkRecords', () => ({ records: [], states: new Map(), previews: new Map() }));

/** The web addresses of a body, in order, each once. */
export function webLinksOf(body) {
  const found = (body ?? '').match(WEB_LINK) ?? [];
  return [...new Set(found.map((url) => url.replace(TAIL, '')))];
}

function hostOf(url) {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

function previewFor(url, linkId) {
  const registered = state.linkRecords.previews.get(url);
  if (registered) return { siteName: hostOf(url), url, ...registered, linkId };
  const host = hostOf(url);
  const [, provider = null, kind = 'link'] = HOST_PROVIDERS.find(([pattern]) => pattern.test(host)) ?? [];
  const path = (() => {
    try {
      return decodeURIComponent(new URL(url).pathname).replace(/^\/+|\/+$/g, '');
    } catch {
      return '';
    }
  })();
  return { linkId, url, title: path ? `${path.split('/').pop()} · ${host}` : host, siteName: host, provider, kind };
}

/** Records the message's links and gives it their previews; the conversation's link count grows with them. */
export function attachLinks(conversation, message) {
  if (message.kind !== 'text' || message.deletedAt) return message;
  const urls = webLinksOf(message.body);
  if (urls.length === 0) return message;
  const previews = [];
  for (const url of urls) {
    const id = randomUUID();
    const preview = previewFor(url, id);
    state.linkRecords.records.push({
      id, url, preview, provider: preview.provider ?? null, kind: preview.kind ?? 'link', authorId: message.authorId,
      conversationId: conversation.id, messageId: message.id, messageSeq: message.seq, createdAt: message.createdAt,
    });
    previews.push(preview);
  }
  if (previews.length === 1) message.linkPreview = previews[0];
  else message.linkPreviews = previews;
  conversation.linkCount = (conversation.linkCount ?? 0) + urls.length;
  return message;
}

/** Forgets the links of a conversation whose history is replaced. */
export function dropConversationLinks(conversation) {
  state.linkRecords.records = state.linkRecords.records.filter((r) => r.conversationId !== conversation.id);
  conversation.linkCount = 0;
}

/** Registers the preview the double gives an address from now on. */
export function registerPreview(url, fields) {
  state.linkRecords.previews.set(url, fields);
}
