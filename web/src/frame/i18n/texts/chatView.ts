import type { Mirror } from './mirror';

/** The open conversation's own words: the composer's long text and format menu, copies, head activity. */
export const es = {
  'chat.removeAttachmentTurn': 'Quita un adjunto o desactiva una sola vista para enviar texto largo.',
  'chat.fullMessageAttached': 'Mensaje completo adjunto',
  'chat.textFormat': 'Formato de texto',
  'chat.bold': 'Negrita',
  'chat.bulletedList': 'Lista con viñetas',
  'chat.codeBlock': 'Bloque de código',
  'chat.longTextWill': 'El texto largo se enviará como archivo UTF-8 conservando todo el contenido.',
  'chat.taskActivity': 'Actividad de tareas',
  'chat.messageUnavailableTry': 'Mensaje no disponible. Intenta de nuevo.',
  'chat.noUnreadMessages': 'No hay pendientes en este filtro. Elige Todo para ver otros temas.',
  'chat.customizeChat': 'Personalizar chat',
  'chat.showTaskActivity': 'Mostrar actividad de tareas',
  'chat.couldNotCopy': 'No se pudo copiar',
  'chat.copyFullMessage': 'Copiar mensaje completo',
  'chat.preparingAttachment': 'Preparando adjunto…',
  'chat.originalAttachmentUnavailable': 'Adjunto original no disponible',
};

export const en: Mirror<typeof es> = {
  'chat.removeAttachmentTurn': 'Remove an attachment or turn off view once before sending long text.',
  'chat.fullMessageAttached': 'Full message attached',
  'chat.textFormat': 'Text format',
  'chat.bold': 'Bold',
  'chat.bulletedList': 'Bulleted list',
  'chat.codeBlock': 'Code block',
  'chat.longTextWill': 'Long text will be sent as a UTF-8 file, preserving the complete content.',
  'chat.taskActivity': 'Task activity',
  'chat.messageUnavailableTry': 'Message unavailable. Try again.',
  'chat.noUnreadMessages': 'No unread messages in this filter. Choose All to see other topics.',
  'chat.customizeChat': 'Customize chat',
  'chat.showTaskActivity': 'Show task activity',
  'chat.couldNotCopy': 'Could not copy',
  'chat.copyFullMessage': 'Copy full message',
  'chat.preparingAttachment': 'Preparing attachment…',
  'chat.originalAttachmentUnavailable': 'Original attachment unavailable',
};
