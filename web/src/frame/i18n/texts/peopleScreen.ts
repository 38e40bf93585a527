import type { Mirror } from './mirror';

/** The people screen's profile and agents links. */
export const es = {
  'people.profile': 'Perfil',
  'people.seeAllAgents': 'Ver todos los agentes ›',
};

export const en: Mirror<typeof es> = {
  'people.profile': 'Profile',
  'people.seeAllAgents': 'See all agents ›',
};
