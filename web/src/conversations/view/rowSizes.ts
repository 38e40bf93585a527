// Row heights of the windowed message list: the estimate a row is counted at before it is measured,
// and the measured height in the list's own pixels.
import type { LinkPreviewMode } from '../../core/store/messageRequests';
import { previewsHeight } from '../links/linkRules';
import type { ListItem } from './messageList';

export function estimate(item: ListItem, linkMode: LinkPreviewMode): number {
  if (item.type === 'links') return 64 + 34 * item.msgs.length;
  if (item.type === 'day') return 34;
  if (item.type === 'new') return 28;
  const previews = item.type === 'msg' ? previewsHeight(item.m, linkMode) : 0;
  if (item.type === 'msg' && item.cont) return 26 + previews;
  return 58 + previews;
}

/**
 * A row's height in the list's own pixels, as scrolling and the resize observer count them: the box
 * on screen is scaled by the conversation's zoom.
 */
export function layoutHeight(element: Element): number {
  return element.getBoundingClientRect().height / (element.currentCSSZoom || 1);
}
