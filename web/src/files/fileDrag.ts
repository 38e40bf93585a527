// An attachment's drag: its id and name, for the places that turn it into a link.
import { cutCodeUnits } from '../core/helpers';
import { fileDragType, type DragSource } from '../frame/grid/dragData';

export interface FileDrag {
  attachmentId: string;
  name: string;
}

const attachmentIdPattern = /^[\w-]{1,64}$/;
const maxNameLength = 255;

export function setFileDragData(event: DragSource, file: FileDrag): void {
  const transfer = event.dataTransfer;
  if (!transfer) return;
  transfer.setData(fileDragType, JSON.stringify({ attachmentId: file.attachmentId, name: file.name }));
  transfer.setData('text/plain', file.name);
  transfer.effectAllowed = 'copy';
}

/** The dragged attachment, or null when the data is missing or names no valid attachment. */
export function readFileDragData(transfer: DataTransfer | null): FileDrag | null {
  const text = transfer?.getData(fileDragType) ?? '';
  if (!text) return null;
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (!data || typeof data !== 'object') return null;
  const { attachmentId, name } = data as Record<string, unknown>;
  if (typeof attachmentId !== 'string' || !attachmentIdPattern.test(attachmentId) || typeof name !== 'string') return null;
  return { attachmentId, name: cutCodeUnits(name, maxNameLength) };
}

export function hasFileDrag(types: ArrayLike<string> | Iterable<string>): boolean {
  return Array.from(types as ArrayLike<string>).includes(fileDragType);
}
