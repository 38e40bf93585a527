import type { Mirror } from './mirror';

/** The person menu's availability entries. */
export const es = {
  'personMenu.availability': 'Disponibilidad',
  'personMenu.clearStatus': 'Quitar estado',
};

export const en: Mirror<typeof es> = {
  'personMenu.availability': 'Availability',
  'personMenu.clearStatus': 'Clear status',
};
