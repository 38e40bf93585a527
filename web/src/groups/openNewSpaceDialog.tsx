import { translate } from '../frame/i18n';
import { Modal, openOverlay } from '../frame/overlays';

/** The new group or space dialog as the overlay; its form comes with the groups screens. */
export function openNewSpaceDialog(_preset?: { kind: 'company' }): void {
  openOverlay((close) => <Modal title={translate('groups.new')} onClose={close} />);
}
