import type { Mirror } from './mirror';

/** The resizable mail and WhatsApp sidebars. */
export const es = {
  'layout.mail': 'Correo',
  'layout.nowPixels': '{now} píxeles',
  'layout.resizeNameSidebar': 'Cambiar ancho lateral de {name}',
  'layout.dragResizeArrows': 'Arrastra para cambiar ancho · flechas ← → · Escape cancela',
};

export const en: Mirror<typeof es> = {
  'layout.mail': 'Mail',
  'layout.nowPixels': '{now} pixels',
  'layout.resizeNameSidebar': 'Resize {name} sidebar',
  'layout.dragResizeArrows': 'Drag to resize · ← → arrows · Escape to cancel',
};
