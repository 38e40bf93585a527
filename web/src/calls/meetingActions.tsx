import { translate } from '../frame/i18n';
import { Modal, openOverlay } from '../frame/overlays';

/** The new meeting room dialog's frame; its form comes with the meetings screens. */
export function openNewRoomDialog(options: { startNow?: boolean } = {}): void {
  const title = translate(options.startNow ? 'quick.roomNow' : 'quick.roomLater');
  openOverlay((close) => <Modal title={title} onClose={close} />);
}

/** An instant room: until rooms are in the store it offers the room dialog to start one now. */
export async function startInstantRoom(): Promise<void> {
  openNewRoomDialog({ startNow: true });
}

export { openEventEditor } from './calendar/EventEditor';
