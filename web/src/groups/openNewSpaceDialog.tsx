import { translate } from '../frame/i18n';
import { Modal, openOverlay } from '../frame/overlays';

/** Where a new group goes: inside an own organization, with a company, or into a known workspace. */
export type NewSpacePreset = { kind: 'org'; orgId: string } | { kind: 'company' } | { kind: 'workspace'; workspaceId: string };

/** The new group or space dialog as the overlay; its form comes with the groups screens. */
export function openNewSpaceDialog(_preset?: NewSpacePreset): void {
  openOverlay((close) => <Modal title={translate('groups.new')} onClose={close} />);
}
