import type { Mirror } from './mirror';

/** Calendar, call and booking texts the frame shows: quick actions, notices, the rail, settings and the public pages. */
export const es = {
  'cal.new': '＋ Reunión',
  'cal.newTitle': 'Nueva reunión',
  'cal.soon': 'Empieza en {n} min: {title}',
  'cal.todayList': 'Hoy en tu agenda',
  'cal.todayEmpty': 'Nada en tu agenda de hoy.',
  'call.incomingFrom': '{name} te está llamando',
  'calls.missedN': '{n} llamadas perdidas',
  'links.copied': 'Enlace copiado',
  'meet.settingsTitle': 'Reuniones (Meet, Teams, Zoom)',
  'bk.homeTitle': 'Agenda una cita',
  'bk.manageTitle': 'Tu cita',
  'guest.title': 'Llamada en tolmur',
};

export const en: Mirror<typeof es> = {
  'cal.new': '＋ Meeting',
  'cal.newTitle': 'New meeting',
  'cal.soon': 'Starts in {n} min: {title}',
  'cal.todayList': 'Today on your agenda',
  'cal.todayEmpty': 'Nothing on your agenda today.',
  'call.incomingFrom': '{name} is calling you',
  'calls.missedN': '{n} missed calls',
  'links.copied': 'Link copied',
  'meet.settingsTitle': 'Meetings (Meet, Teams, Zoom)',
  'bk.homeTitle': 'Book a meeting',
  'bk.manageTitle': 'Your booking',
  'guest.title': 'Call on tolmur',
};
