import type { Mirror } from './mirror';

/** The reminders screen: its filters and hint. */
export const es = {
  'alerts.all': 'Todos',
  'alerts.due': 'Por atender',
  'alerts.upcoming': 'Próximos',
  'alerts.openSnoozeComplete': 'Abre, pospón o completa tus recordatorios en un solo lugar.',
};

export const en: Mirror<typeof es> = {
  'alerts.all': 'All',
  'alerts.due': 'Due',
  'alerts.upcoming': 'Upcoming',
  'alerts.openSnoozeComplete': 'Open, snooze or complete your reminders in one place.',
};
