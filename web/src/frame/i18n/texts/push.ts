import type { Mirror } from './mirror';

/**
 * Push notifications of the mobile shells: the permission primer and its denied and unavailable
 * states, the actions on a message notification, and the notification channels.
 */
export const es = {
  'push.primerTitle': 'Entérate a tiempo',
  'push.primerBody': 'Activa las notificaciones para saber de mensajes, recordatorios y reuniones aunque tolmur esté cerrado.',
  'push.primerAllow': 'Activar notificaciones',
  'push.primerLater': 'Ahora no',
  'push.deniedTitle': 'Notificaciones desactivadas',
  'push.deniedBody': 'Las bloqueaste para tolmur. Actívalas en los ajustes del teléfono para no perderte nada.',
  'push.openSettings': 'Abrir ajustes',
  'push.unavailableTitle': 'Notificaciones no disponibles',
  'push.unavailableBody': 'Este dispositivo no puede recibir notificaciones de tolmur.',
  'push.reply': 'Responder',
  'push.replyPh': 'Escribe una respuesta…',
  'push.replySent': 'Respuesta enviada',
  'push.replyFailed': 'No se pudo enviar la respuesta',
  'push.markRead': 'Marcar como leído',
  'push.newMessages': '{n} mensajes nuevos',
  'push.channelMessages': 'Mensajes',
  'push.channelMessagesHint': 'Mensajes nuevos de tus chats y grupos',
  'push.channelReminders': 'Recordatorios',
  'push.channelRemindersHint': 'Recordatorios y tareas que vencen',
  'push.channelMeetings': 'Reuniones',
  'push.channelMeetingsHint': 'Reuniones que empiezan y llamadas entrantes',
};

export const en: Mirror<typeof es> = {
  'push.primerTitle': 'Hear about it in time',
  'push.primerBody': 'Turn on notifications to hear about messages, reminders and meetings even while tolmur is closed.',
  'push.primerAllow': 'Turn on notifications',
  'push.primerLater': 'Not now',
  'push.deniedTitle': 'Notifications are off',
  'push.deniedBody': 'You blocked them for tolmur. Turn them on in the phone settings so you miss nothing.',
  'push.openSettings': 'Open settings',
  'push.unavailableTitle': 'Notifications unavailable',
  'push.unavailableBody': 'This device cannot receive tolmur notifications.',
  'push.reply': 'Reply',
  'push.replyPh': 'Write a reply…',
  'push.replySent': 'Reply sent',
  'push.replyFailed': 'The reply could not be sent',
  'push.markRead': 'Mark as read',
  'push.newMessages': '{n} new messages',
  'push.channelMessages': 'Messages',
  'push.channelMessagesHint': 'New messages from your chats and groups',
  'push.channelReminders': 'Reminders',
  'push.channelRemindersHint': 'Reminders and tasks falling due',
  'push.channelMeetings': 'Meetings',
  'push.channelMeetingsHint': 'Meetings starting and incoming calls',
};
