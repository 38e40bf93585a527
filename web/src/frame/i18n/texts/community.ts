import type { Mirror } from './mirror';

/** The community screen: a group's updates and the post of a new one. */
export const es = {
  'community.createGroup': 'Crear grupo',
  'community.newsUpdatesPhotos': 'Noticias, novedades, fotos y videos cortos de tus grupos. Elige el grupo cuyas novedades quieres ver.',
  'community.communityGroup': 'Grupo de comunidad',
  'community.chooseGroup': 'Elige un grupo',
  'community.visibleMembers': 'Visible para los miembros de',
  'community.publishUpdate': 'Publicar novedad',
  'community.openConversation': 'Abrir conversación',
  'community.noUpdatesYet': 'Todavía no hay novedades.',
  'community.olderUpdates': 'Novedades anteriores',
};

export const en: Mirror<typeof es> = {
  'community.createGroup': 'Create group',
  'community.newsUpdatesPhotos': 'News, updates, photos and short videos from your groups. Choose the group whose updates you want to see.',
  'community.communityGroup': 'Community group',
  'community.chooseGroup': 'Choose a group',
  'community.visibleMembers': 'Visible to the members of',
  'community.publishUpdate': 'Publish an update',
  'community.openConversation': 'Open conversation',
  'community.noUpdatesYet': 'No updates yet.',
  'community.olderUpdates': 'Older updates',
};
