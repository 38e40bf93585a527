// The dialogs a task row's menu and "＋" open, handed to rows by the lists that offer them.
import type { IssueMenuOpeners } from './issueActions';
import { openIssueSideChat } from './IssueSideChatDialog';
import { openNewSubtask } from './NewSubtaskDialog';

export const taskOpeners: IssueMenuOpeners = {
  newSubtask: (task) => openNewSubtask(task),
  sideChat: openIssueSideChat,
};
