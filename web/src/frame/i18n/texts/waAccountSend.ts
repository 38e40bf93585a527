import type { Mirror } from './mirror';

/** Turning on replies from tolmur for a linked WhatsApp account, and an account that is offline. */
export const es = {
  'wa.sendConfirm':
    'Con «Responder desde tolmur» lo que escribas en tolmur saldrá desde tu WhatsApp ({name}), como si lo escribieras en el teléfono.\n\nWhatsApp no permite oficialmente aplicaciones de terceros y puede suspender números que las usan de forma abusiva. Úsalo para contestar, no para envíos masivos.\n\nPuedes apagarlo cuando quieras. ¿Activarlo?',
  'wa.sendOnToast': 'Ya puedes responder desde tolmur',
  'wa.sendOffToast': 'tolmur vuelve a solo leer',
  'wa.disconnected': 'WhatsApp desconectado',
};

export const en: Mirror<typeof es> = {
  'wa.sendConfirm':
    'With “Reply from tolmur”, what you write in tolmur goes out from your WhatsApp ({name}), as if you typed it on your phone.\n\nWhatsApp does not officially allow third-party apps and may suspend numbers that use them abusively. Use it to answer, not for mass sending.\n\nYou can turn it off anytime. Turn it on?',
  'wa.sendOnToast': 'You can now reply from tolmur',
  'wa.sendOffToast': 'tolmur only reads again',
  'wa.disconnected': 'WhatsApp disconnected',
};
