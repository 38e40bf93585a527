import type { Mirror } from './mirror';

/** Texts of the tasks outside the tasks screen's lists: the task inbox, a chat's task list, task cards and the side chat strip. */
export const es = {
  'taskInbox.title': 'Nuevas',
  'taskInbox.clickToShow': 'clic para verlas',
  'taskInbox.markAll': 'Marcar todas como vistas',
  'taskInbox.assigned': 'Te la asignaron',
  'taskInbox.review': 'Te piden revisarla',
  'taskInbox.reviewed': 'Ya la revisaron',
  'taskInbox.ticket': 'Llegó un ticket',
  'issue.doneCount': 'Completados · {n}',
  'task.card': 'Tarea de {name}',
  'task.cardAll': 'Ver los {n} comentarios',
  'task.short': 'Subtarea',
};

export const en: Mirror<typeof es> = {
  'taskInbox.title': 'New',
  'taskInbox.clickToShow': 'click to show',
  'taskInbox.markAll': 'Mark all as seen',
  'taskInbox.assigned': 'Assigned to you',
  'taskInbox.review': 'Review requested',
  'taskInbox.reviewed': 'Reviewed',
  'taskInbox.ticket': 'New ticket',
  'issue.doneCount': 'Completed · {n}',
  'task.card': 'Task by {name}',
  'task.cardAll': 'See all {n} comments',
  'task.short': 'Subtask',
};
