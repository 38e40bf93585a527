// Files that reach the composer by paste and drop: which transfers carry outside files, the names
// pasted screenshots get, and a page that never opens a stray dropped file.
import type { DragEvent as ReactDragEvent } from 'react';
import { localDateKey, twoDigits } from '../../core/calendarKeys';

/** Set while a drag that began inside the page runs: such a drag never counts as outside files. */
export let dragInProgress = false;

export function screenshotName(date: Date, ext: string): string {
  const day = localDateKey(date).replaceAll('-', '');
  const time = `${twoDigits(date.getHours())}${twoDigits(date.getMinutes())}${twoDigits(date.getSeconds())}`;
  return `captura-${day}-${time}.${ext}`;
}

// Names browsers and systems give a pasted picture: "image.png", "Pasted image", "pasted-image.jpg", "blob".
const GENERIC_NAME = /^(?:|image|imagen|blob|untitled|clipboard|pasted[\x20-\x5f]?image)(?:\.[a-z0-9]+)?$/i;

export function renameGenericImage(file: File, now: Date): File {
  if (!file.type.startsWith('image/') || !GENERIC_NAME.test(file.name)) return file;
  const subtype = (file.type.split('/')[1] ?? '').split(/[+;]/)[0].toLowerCase();
  const ext = subtype === 'jpeg' ? 'jpg' : subtype || 'png';
  return new File([file], screenshotName(now, ext), { type: file.type, lastModified: file.lastModified || now.getTime() });
}

export function isFileDrag(transfer: DataTransfer | null | undefined): boolean {
  if (!transfer || dragInProgress) return false;
  const types = Array.from(transfer.types);
  return types.includes('Files') && !types.includes('application/x-tolmur-conversation');
}

/** Accepts a drag of outside files over an element; false when it is not one. */
export function onFileDragOver(event: ReactDragEvent | DragEvent): boolean {
  if (!isFileDrag(event.dataTransfer)) return false;
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
  return true;
}

export function filesFromTransfer(transfer: DataTransfer | null | undefined, now = new Date()): File[] {
  if (!transfer) return [];
  let files = Array.from(transfer.files ?? []);
  if (files.length === 0) {
    files = Array.from(transfer.items ?? [])
      .filter((item) => item.kind === 'file')
      .map((item) => item.getAsFile())
      .filter((file): file is File => file !== null);
  }
  if (files.length === 0) return [];
  // A copied web page selection carries its pictures as files beside the text: it pastes as text.
  const copiedSelection = Array.from(transfer.types).includes('text/html') && transfer.getData('text/plain').trim() !== '';
  if (copiedSelection && files.every((f) => f.type.startsWith('image/'))) return [];
  return files.map((f) => renameGenericImage(f, now));
}

let tracking = false;

/** Once per page: marks drags that start inside, and keeps outside files dropped where nothing takes them from opening. */
export function installDragTracking(doc: Document): void {
  if (tracking) return;
  tracking = true;
  const view = doc.defaultView ?? window;
  const clear = () => {
    dragInProgress = false;
  };
  doc.addEventListener('dragstart', () => (dragInProgress = true), true);
  doc.addEventListener('dragend', clear, true);
  doc.addEventListener('drop', () => setTimeout(clear, 0), true);
  doc.addEventListener('visibilitychange', () => doc.visibilityState === 'hidden' && clear());
  doc.addEventListener('keydown', (event) => event.key === 'Escape' && clear(), true);
  view.addEventListener('blur', clear);
  view.addEventListener('popstate', clear);
  view.addEventListener('tolmur:navigate', clear);
  view.addEventListener('dragover', (event) => {
    if (event.defaultPrevented || !event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'none';
  });
  view.addEventListener('drop', (event) => {
    if (!event.defaultPrevented && event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
  });
}
