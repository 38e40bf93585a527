import type { Mirror } from './mirror';

/** A person's availability: the badge beside their name and the person menu's choices. */
export const es = {
  'avail.available': 'Disponible',
  'avail.busy': 'Ocupado',
  'avail.focus': 'Concentración',
  'avail.dnd': 'No molestar',
  'avail.rest': 'Descanso',
};

export const en: Mirror<typeof es> = {
  'avail.available': 'Available',
  'avail.busy': 'Busy',
  'avail.focus': 'Focus',
  'avail.dnd': 'Do not disturb',
  'avail.rest': 'Rest',
};
