import { absoluteUrl } from '../../core/helpers';

/**
 * The origin of links meant for other people: the page's own over the web; inside the desktop shell,
 * whose page scheme nobody else can open, the service's public web origin.
 */
export function linkOrigin(): string {
  if (location.protocol === 'http:' || location.protocol === 'https:') return location.origin;
  return absoluteUrl('') || location.origin;
}

export function conversationUrl(id: string): string {
  return `${linkOrigin()}/c/${id}`;
}
