import { titleFromMessage, type MessageActionContext } from '../frame/extensions';
import { openOverlayFrom } from '../frame/overlays';
import { loadNewIssueDialog } from './loaders';

/** The new-task dialog of the message's conversation, titled by the message and made from it. */
export function openNewTaskFrom(ctx: MessageActionContext): void {
  void openOverlayFrom(loadNewIssueDialog, (dialogs, close) => (
    <dialogs.NewIssueDialog conversationId={ctx.conversation.id} originMessageId={ctx.message.id} defaultTitle={titleFromMessage(ctx)} onClose={close} />
  ));
}
