import type { Mirror } from './mirror';

/** My messages: favourites, archive and personal sections. */
export const es = {
  'organize.sectionName': 'Nombre de la sección',
  'organize.deletePersonalSection': 'Eliminar esta sección personal? Los chats se conservan.',
  'organize.all': 'Todos',
  'organize.favorites': '★ Favoritos',
  'organize.archived': '▤ Archivados',
  'organize.myMessages': 'Mis mensajes',
  'organize.favoritesArchivePersonal': 'Favoritos, archivo y secciones personales en todos tus dispositivos.',
  'organize.sectionHint': 'Ej.: Clientes clave',
  'organize.section': 'Sección',
  'organize.renameSection': 'Renombrar sección',
  'organize.deleteSection': 'Eliminar sección',
  'organize.searchChatsGroups': 'Buscar chat o grupo',
  'organize.noChatsSection': 'No hay chats en esta sección.',
};

export const en: Mirror<typeof es> = {
  'organize.sectionName': 'Section name',
  'organize.deletePersonalSection': 'Delete this personal section? Chats will be kept.',
  'organize.all': 'All',
  'organize.favorites': '★ Favorites',
  'organize.archived': '▤ Archived',
  'organize.myMessages': 'My messages',
  'organize.favoritesArchivePersonal': 'Favorites, archive and personal sections across your devices.',
  'organize.sectionHint': 'E.g. Key clients',
  'organize.section': 'Section',
  'organize.renameSection': 'Rename section',
  'organize.deleteSection': 'Delete section',
  'organize.searchChatsGroups': 'Search chats or groups',
  'organize.noChatsSection': 'There are no chats in this section.',
};
