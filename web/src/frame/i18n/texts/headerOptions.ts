import type { Mirror } from './mirror';

/** The conversation header's options popover and the message bar toggle. */
export const es = {
  'hbar.showMessageToolbar': 'Mostrar barra de mensajes',
  'hbar.hideMessageToolbar': 'Ocultar barra de mensajes',
  'hbar.chatOptionsResources': 'Opciones y recursos del chat',
  'hbar.chatOptions': 'Opciones del chat',
  'hbar.closeChatOptions': 'Cerrar opciones del chat',
  'hbar.moreChatOptions': 'Más opciones del chat',
};

export const en: Mirror<typeof es> = {
  'hbar.showMessageToolbar': 'Show message toolbar',
  'hbar.hideMessageToolbar': 'Hide message toolbar',
  'hbar.chatOptionsResources': 'Chat options and resources',
  'hbar.chatOptions': 'Chat options',
  'hbar.closeChatOptions': 'Close chat options',
  'hbar.moreChatOptions': 'More chat options',
};
