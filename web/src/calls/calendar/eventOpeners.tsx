import { openOverlayFrom } from '../../frame/overlays';
import type { EventEditorOptions } from './EventEditor';

// The editor and the detail load when one first opens: the home page's lists and menus only need these.

export function openEventEditor(options: EventEditorOptions = {}): void {
  void openOverlayFrom(() => import('./EventEditor'), (editor, close) => <editor.EventEditor options={options} onClose={close} />);
}

export function openEventDetail(eventId: string): void {
  void openOverlayFrom(() => import('./EventDetailDialog'), (detail, close) => <detail.EventDetailDialog id={eventId} onClose={close} />);
}
