import { openOverlayFrom } from '../frame/overlays';
import { navigate } from '../frame/router';

/** The new-task dialog of a conversation, loaded when first opened; the task made opens over the chat. */
export function openNewIssue(conversationId: string): void {
  void openOverlayFrom(
    () => import('./NewIssueDialog'),
    (dialogs, close) => <dialogs.NewIssueDialog conversationId={conversationId} onClose={close} onCreated={(issue) => navigate(`/c/${conversationId}?issue=${encodeURIComponent(issue.id)}`)} />,
  );
}
