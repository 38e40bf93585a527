import type { Mirror } from './mirror';

/** Status lines of a WhatsApp chat whose privacy is being synchronized or that turned private. */
export const es = {
  'wa.privacySync': 'Sincronizando privacidad',
  'wa.unavailable': 'Esta conversación de WhatsApp no está disponible.',
};

export const en: Mirror<typeof es> = {
  'wa.privacySync': 'Synchronizing privacy',
  'wa.unavailable': 'This WhatsApp conversation is unavailable.',
};
