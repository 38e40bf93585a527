// The tasks' own entries of the task menu, so that every list of tasks offers them, and what the
// tasks show on the other features' screens.
import type { Issue } from '../core/entities';
import {
  composerPlusEntries, composerPlusPlace, messageBarEntries, messageBarPlace, messageMenuEntries, messageMenuPlace, messageTaskLink, taskMenuEntries,
  taskMenuPlace, type MessageActionContext,
} from '../frame/extensions';
import { translate } from '../frame/i18n';
import { tasksAllowed } from '../frame/kit';
import { isIssueClosed } from './isIssueClosed';
import { openNewTaskFrom } from './newTaskFromMessage';
import { openNewIssue } from './openNewIssue';
import { OriginTaskLink } from './OriginTaskLink';
import { openIssueSideChat, openNewSubtask } from './taskOpeners';

/** A task that can have sub-tasks and side chats: an open top-level one of a conversation. */
const takesTaskWork = (task: Issue) => !isIssueClosed(task) && !task.parentIssueId && !!task.conversationId;

const fromMessage = (ctx: MessageActionContext) => !ctx.viewOnce && tasksAllowed(ctx.data, ctx.conversation, ctx.canPost);

function installMessageEntries(): void {
  messageBarEntries.add({
    id: 'tasks.fromMessage',
    order: messageBarPlace.task,
    when: fromMessage,
    icon: '＋',
    label: () => translate('issue.fromMessage'),
    run: openNewTaskFrom,
  });
  messageMenuEntries.add({
    id: 'tasks.fromMessage',
    order: messageMenuPlace.task,
    when: fromMessage,
    items: (ctx) => [{ label: translate('menu.issue'), icon: '◆', onSelect: () => openNewTaskFrom(ctx) }],
  });
  messageTaskLink.fill(OriginTaskLink);
}

export function installTaskContributions(): void {
  taskMenuEntries.add({
    id: 'tasks.subtask',
    order: taskMenuPlace.subtask,
    when: ({ task }) => takesTaskWork(task),
    item: ({ task }) => ({ icon: '＋', label: translate('task.add'), onSelect: () => openNewSubtask(task) }),
  });
  taskMenuEntries.add({
    id: 'tasks.sideChat',
    order: taskMenuPlace.sideChat,
    when: ({ task }) => takesTaskWork(task) && task.visibility !== 'org' && task.visibility !== 'private',
    item: ({ task }) => ({ icon: '💬', label: translate('task.sidechat'), onSelect: () => openIssueSideChat(task) }),
  });
  installMessageEntries();
  composerPlusEntries.add({
    id: 'tasks.new',
    order: composerPlusPlace.newTask,
    when: ({ data, conversation }) => tasksAllowed(data, conversation),
    item: ({ conversation }) => ({ icon: '◆', label: translate('bar.newIssue'), onSelect: () => openNewIssue(conversation.id) }),
  });
  // A side chat about a task adds sub-tasks to that task.
  composerPlusEntries.add({
    id: 'tasks.addHere',
    order: composerPlusPlace.taskHere,
    when: ({ conversation }) => conversation.deriveKind === 'side' && !!conversation.sideIssueId,
    item: ({ conversation }) => ({ icon: '＋', label: translate('task.addHere'), onSelect: () => openNewSubtask({ id: conversation.sideIssueId ?? '' }) }),
  });
}
