import type { DragEvent } from 'react';
import { conversationDragType } from '../frame/grid/dragData';
import { linkOrigin } from '../frame/kit';

/** A conversation row's drag: its id for the grid and the main area, its address for everything else. */
export function setConversationDragData(event: DragEvent, id: string): void {
  const transfer = event.dataTransfer;
  if (!transfer) return;
  transfer.setData(conversationDragType, id);
  transfer.setData('text/uri-list', `${linkOrigin()}/c/${id}`);
  transfer.effectAllowed = 'copyMove';
}
