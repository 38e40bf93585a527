import type { Mirror } from './mirror';

/** Mail and WhatsApp texts of the frame: pane titles, the create menu and settings rows. */
export const es = {
  'mail.title': 'Correo',
  'mail.noSubject': '(sin asunto)',
  'mail.bringOne': 'Traer un correo',
  'mail.settingsRow': 'Gmail y Outlook',
  'mail.settingsHint': 'Conecta tu correo para leerlo y compartirlo en tus chats.',
  'wa.connect': '＋ Conectar WhatsApp',
};

export const en: Mirror<typeof es> = {
  'mail.title': 'Mail',
  'mail.noSubject': '(no subject)',
  'mail.bringOne': 'Bring an email',
  'mail.settingsRow': 'Gmail and Outlook',
  'mail.settingsHint': 'Connect your mail to read it and share it in your chats.',
  'wa.connect': '＋ Connect WhatsApp',
};
