import type { Mirror } from './mirror';

/** Task texts of the today, workspace and tasks screens and of the create menu. */
export const es = {
  'issue.newTitle': 'Nueva tarea',
  'issue.yours': 'Tus tareas',
  'issue.yoursEmpty': 'No tienes tareas abiertas.',
  'issue.noIssues': 'No hay tareas abiertas aquí.',
  'issue.empty': 'No hay tareas con este filtro.',
};

export const en: Mirror<typeof es> = {
  'issue.newTitle': 'New task',
  'issue.yours': 'Your tasks',
  'issue.yoursEmpty': 'You have no open tasks.',
  'issue.noIssues': 'No open tasks here.',
  'issue.empty': 'No tasks match this filter.',
};
