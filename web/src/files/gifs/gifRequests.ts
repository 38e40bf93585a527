// What the picker asks the service: GIF pages, the post that turns a GIF into an attachment, the
// meme templates, and a template's image (a public catalogue image, fetched without credentials).
import { absoluteUrl } from '../../core/helpers';
import type { Attachment } from '../../core/entities';
import { ApiError } from '../../core/apiError';
import { clientStore } from '../../core/store/clientStore';
import type { Shaped } from './gifRules';

export interface PoweredBy {
  url: string;
  label: string;
}

export interface Gif extends Shaped {
  id: string;
  title: string;
  previewUrl: string;
  url: string;
  attribution?: string | null;
}

export interface GifPage {
  items: Gif[];
  next?: string | null;
  provider?: string;
  poweredBy?: PoweredBy | null;
}

export interface MemeTemplate extends Shaped {
  id: string;
  title: string;
  url: string;
  previewUrl: string;
  sourceUrl?: string | null;
  attribution?: string | null;
}

export interface TemplatePage {
  items: MemeTemplate[];
  poweredBy?: PoweredBy | null;
}

export interface GifPost {
  attachment: Attachment;
  attribution?: string | null;
}

/** The featured page for an empty query, else the search page; a cursor asks for a further one. */
export function fetchGifPage(query: string, lang: string, cursor?: string | null): Promise<GifPage> {
  const params = new URLSearchParams({ lang });
  if (query) params.set('q', query);
  if (cursor) params.set('cursor', cursor);
  return clientStore.request<GifPage>(`/gifs/${query ? 'search' : 'trending'}?${params.toString()}`);
}

export const postGif = (conversationId: string, url: string) =>
  clientStore.request<GifPost>(`/conversations/${encodeURIComponent(conversationId)}/gifs`, { method: 'POST', json: { url } });

export const fetchTemplates = () => clientStore.request<TemplatePage>('/memes/templates');

/**
 * A template's image as a Blob: decoded from the page's own memory, the canvas it is drawn on stays
 * readable. A failed answer counts as a failure.
 */
export async function fetchTemplateImage(path: string, signal?: AbortSignal): Promise<Blob> {
  const response = await fetch(absoluteUrl(path), { credentials: 'omit', signal });
  if (!response.ok) throw new ApiError(response.status, `http_${response.status}`, response.statusText);
  return response.blob();
}
