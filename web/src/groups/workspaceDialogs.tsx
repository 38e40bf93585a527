import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';

/** The invitation dialog's frame; its form comes with the membership screens. */
export function InvitePeopleDialog({ onClose }: { workspaceId: string; onClose: () => void }) {
  return <Modal title={translate('ws.invite')} onClose={onClose} />;
}

/** The new group dialog's frame; its form comes with the groups screens. */
export function NewGroupDialog({ onClose }: { workspaceId: string; onClose: () => void }) {
  return <Modal title={translate('ws.newGroup')} onClose={onClose} />;
}
