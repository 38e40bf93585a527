import type { Mirror } from './mirror';

/** The appearance setting: theme choices and the accent colour. */
export const es = {
  'appearance.theme': 'Tema',
  'appearance.customColor': 'Color personalizado',
  'appearance.apply': 'Aplicar',
  'appearance.restoreTolmurColors': 'Restaurar colores de tolmur',
  'appearance.themeColorSaved': 'El tema y tu color se guardan en tu cuenta. El contraste del texto se ajusta automáticamente.',
  'appearance.automatic': 'Automático',
  'appearance.day': 'Día',
  'appearance.night': 'Noche',
};

export const en: Mirror<typeof es> = {
  'appearance.theme': 'Theme',
  'appearance.customColor': 'Custom color',
  'appearance.apply': 'Apply',
  'appearance.restoreTolmurColors': 'Restore tolmur colors',
  'appearance.themeColorSaved': 'Your theme and color are saved to your account. Text contrast adjusts automatically.',
  'appearance.automatic': 'Automatic',
  'appearance.day': 'Day',
  'appearance.night': 'Night',
};
