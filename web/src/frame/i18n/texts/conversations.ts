import type { Mirror } from './mirror';

/**
 * Texts of the conversations subsystem that the frame already shows: titles and
 * previews in lists, notices, the quick bar, quiet time and the settings rows.
 */
export const es = {
  'chat.aConversation': 'Conversación',
  'chat.aDirect': 'Directo',
  'chat.andMore': 'y {n} más',
  'chat.groupChat': 'Chat grupal',
  'chat.leaveConfirm': '¿Salir de este grupo?',
  'chat.new': 'Nuevo chat',
  'chat.quick': 'Mensaje nuevo',
  'chat.quickHint': 'Escribir un mensaje nuevo ({key})',
  'chat.retry': 'Reintentar',
  'chat.discard': 'Descartar',

  'src.brondix': 'tolmur',
  'src.whatsapp': 'WhatsApp',
  'src.slack': 'Slack',
  'src.email': 'correo',
  'src.teams': 'Teams',
  'src.other': 'otra app',

  'dnd.title': 'No molestar',
  'dnd.hint': 'Silencia los sonidos y avisos de mensajes y llamadas.',
  'dnd.activeHint': 'activo',
  'dnd.off': 'Desactivar',
  'dnd.1h': 'Durante 1 hora',
  'dnd.8h': 'Durante 8 horas',
  'dnd.tomorrow': 'Hasta mañana',
  'dnd.forever': 'Hasta que lo desactive',
  'dnd.on': 'No molestar activado',
  'dnd.until': 'No molestar hasta las {time}',
  'dnd.untilDay': 'No molestar hasta el {time}',
  'dnd.localOnly': 'Guardado solo en este navegador',

  'mute.on': 'Silenciado',
  'mute.until': 'Silenciado hasta las {time}',
  'mute.untilDay': 'Silenciado hasta el {time}',

  'sleep.title': 'Todas las noches',
  'sleep.summary': 'De {from} a {to}',
  'sleep.off': 'Horas de descanso apagadas',
  'sleep.explain': 'Elige tus horas de descanso: en ese rato no suenan avisos.',

  'rem.title': 'Recordatorios',
  'rem.empty': 'No tienes recordatorios pendientes.',
  'rem.alert': 'Recordatorio',
  'rem.open': 'Abrir',

  'react.notice': '{name} reaccionó {emoji} a «{excerpt}»',
  'react.yourMessage': 'tu mensaje',
  'react.actionsSetting': 'Reacciones que crean tareas en {org}',
  'react.actionsSettingHint': 'Algunas reacciones convierten el mensaje en una tarea o un recordatorio.',

  'link.settingsTitle': 'Enlaces y reacciones',
  'link.digest': 'Resumen semanal de enlaces por correo',
  'link.digestHint': 'Cada semana te llega un correo con los enlaces compartidos en tus chats.',
  'link.savedIntro': 'Los enlaces y mensajes que guardaste para ver después.',

  'toast.markedRead': 'Marcado como leído',
  'toast.markedUnread': 'Marcado como no leído',

  'sched.empty': 'No hay mensajes programados.',

  'share.header': 'Compartir en tolmur',
  'share.empty': 'No llegó nada para compartir.',
  'menu.open': 'Abrir',
  'menu.openTab': 'Abrir en otra pestaña',
  'menu.copyLink': 'Copiar enlace',
  'toast.linkCopied': 'Enlace copiado',
  'menu.pinTop': 'Fijar arriba',
  'menu.unpinTop': 'Quitar de arriba',
  'menu.markRead': 'Marcar como leído',
  'menu.markUnreadConv': 'Marcar como no leído',
  'menu.leave': 'Salir del grupo',
  'dnd.offToast': 'No molestar desactivado',
};

export const en: Mirror<typeof es> = {
  'chat.aConversation': 'Conversation',
  'chat.aDirect': 'Direct',
  'chat.andMore': 'and {n} more',
  'chat.groupChat': 'Group chat',
  'chat.leaveConfirm': 'Leave this group?',
  'chat.new': 'New chat',
  'chat.quick': 'New message',
  'chat.quickHint': 'Write a new message ({key})',
  'chat.retry': 'Retry',
  'chat.discard': 'Discard',

  'src.brondix': 'tolmur',
  'src.whatsapp': 'WhatsApp',
  'src.slack': 'Slack',
  'src.email': 'email',
  'src.teams': 'Teams',
  'src.other': 'another app',

  'dnd.title': 'Do not disturb',
  'dnd.hint': 'Silences message and call sounds and alerts.',
  'dnd.activeHint': 'on',
  'dnd.off': 'Turn off',
  'dnd.1h': 'For 1 hour',
  'dnd.8h': 'For 8 hours',
  'dnd.tomorrow': 'Until tomorrow',
  'dnd.forever': 'Until I turn it off',
  'dnd.on': 'Do not disturb is on',
  'dnd.until': 'Do not disturb until {time}',
  'dnd.untilDay': 'Do not disturb until {time}',
  'dnd.localOnly': 'Saved in this browser only',

  'mute.on': 'Muted',
  'mute.until': 'Muted until {time}',
  'mute.untilDay': 'Muted until {time}',

  'sleep.title': 'Every night',
  'sleep.summary': 'From {from} to {to}',
  'sleep.off': 'Rest hours are off',
  'sleep.explain': 'Pick your rest hours: no alerts sound during them.',

  'rem.title': 'Reminders',
  'rem.empty': 'You have no pending reminders.',
  'rem.alert': 'Reminder',
  'rem.open': 'Open',

  'react.notice': '{name} reacted {emoji} to “{excerpt}”',
  'react.yourMessage': 'your message',
  'react.actionsSetting': 'Reactions that create tasks in {org}',
  'react.actionsSettingHint': 'Some reactions turn the message into a task or a reminder.',

  'link.settingsTitle': 'Links and reactions',
  'link.digest': 'Weekly link digest by email',
  'link.digestHint': 'Every week you get an email with the links shared in your chats.',
  'link.savedIntro': 'The links and messages you saved for later.',

  'toast.markedRead': 'Marked as read',
  'toast.markedUnread': 'Marked as unread',

  'sched.empty': 'No scheduled messages.',

  'share.header': 'Share to tolmur',
  'share.empty': 'Nothing arrived to share.',
  'menu.open': 'Open',
  'menu.openTab': 'Open in a new tab',
  'menu.copyLink': 'Copy link',
  'toast.linkCopied': 'Link copied',
  'menu.pinTop': 'Pin to the top',
  'menu.unpinTop': 'Unpin from the top',
  'menu.markRead': 'Mark as read',
  'menu.markUnreadConv': 'Mark as unread',
  'menu.leave': 'Leave the group',
  'dnd.offToast': 'Do not disturb is off',
};
