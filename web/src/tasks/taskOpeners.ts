// The dialogs a task row's menu and "＋" open, handed to rows by the lists that offer them; each is
// fetched when first opened.
import type { Issue } from '../core/entities';
import type { IssueMenuOpeners } from './issueActions';

/** A sub-task of `task`; one asked for from a side chat lives in that side chat. */
export const openNewSubtask = (task: Pick<Issue, 'id'>, conversationId?: string) =>
  void import('./NewSubtaskDialog').then((dialog) => dialog.openNewSubtask(task, conversationId));

export const openIssueSideChat = (task: Issue) => void import('./IssueSideChatDialog').then((dialog) => dialog.openIssueSideChat(task));

export const taskOpeners: IssueMenuOpeners = {
  newSubtask: (task) => openNewSubtask(task),
  sideChat: openIssueSideChat,
};
