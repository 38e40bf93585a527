import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';

export interface CreatedIssue {
  id: string;
  conversationId: string | null;
}

interface NewIssueDialogProps {
  onClose: () => void;
  onCreated?: (issue: CreatedIssue) => void;
  conversationId?: string;
}

/** The new-task dialog's frame; its form comes with the tasks screens. */
export function NewIssueDialog({ onClose }: NewIssueDialogProps) {
  return <Modal title={translate('issue.newTitle')} onClose={onClose} />;
}
