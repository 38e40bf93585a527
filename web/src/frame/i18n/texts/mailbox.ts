import type { Mirror } from './mirror';

/** The mailbox: connections, the live browser, its preview and the sandboxed reader. */
export const es = {
  'mail.imageUnavailable': 'Imagen no disponible',
};

export const en: Mirror<typeof es> = {
  'mail.imageUnavailable': 'Image unavailable',
};
