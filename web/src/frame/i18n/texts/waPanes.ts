import type { Mirror } from './mirror';

/** The WhatsApp chats pane of the grid and of the provider sidebar. */
export const es = {
  'waPane.recent': 'Conversaciones recientes',
  'waPane.retry': 'Reintentar',
  'waPane.more': 'Cargar más',
  'waPane.pinnedChat': 'Conversación fijada',
  'waPane.pinChat': 'Fijar conversación: {name}',
  'waPane.unpinChat': 'Desfijar conversación: {name}',
};

export const en: Mirror<typeof es> = {
  'waPane.recent': 'Recent conversations',
  'waPane.retry': 'Retry',
  'waPane.more': 'Load more',
  'waPane.pinnedChat': 'Pinned conversation',
  'waPane.pinChat': 'Pin conversation: {name}',
  'waPane.unpinChat': 'Unpin conversation: {name}',
};
