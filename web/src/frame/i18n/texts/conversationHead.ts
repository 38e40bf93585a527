import type { Mirror } from './mirror';

/** Texts of a conversation's head: its text size, the side chat's line and the options around it. */
export const es = {
  'zoom.out': 'Texto más pequeño',
  'zoom.in': 'Texto más grande',
  'zoom.reset': 'Tamaño normal',
  'side.privateN': 'Privado · {n} personas',
  'chat.space': 'Ir al espacio',
  'bar.people': 'Sumar personas',
};

export const en: Mirror<typeof es> = {
  'zoom.out': 'Smaller text',
  'zoom.in': 'Larger text',
  'zoom.reset': 'Normal size',
  'side.privateN': 'Private · {n} people',
  'chat.space': 'Go to the space',
  'bar.people': 'Add people',
};
