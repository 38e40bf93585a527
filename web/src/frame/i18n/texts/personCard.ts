import type { Mirror } from './mirror';

/** A person's profile card and the editor of one's own profile. */
export const es = {
  'personCard.aiAgent': 'Agente de IA',
  'personCard.jobTitle': 'Cargo',
  'personCard.department': 'Área',
  'personCard.company': 'Empresa',
  'personCard.phone': 'Teléfono',
  'personCard.about': 'Información personal',
  'personCard.personHasNot': 'Esta persona aún no ha completado su perfil.',
  'personCard.aboutMe': 'Información personal',
  'personCard.theseDetailsCan': 'Las personas que comparten un equipo o chat contigo pueden ver estos datos.',
};

export const en: Mirror<typeof es> = {
  'personCard.aiAgent': 'AI agent',
  'personCard.jobTitle': 'Job title',
  'personCard.department': 'Department',
  'personCard.company': 'Company',
  'personCard.phone': 'Phone',
  'personCard.about': 'About',
  'personCard.personHasNot': 'This person has not completed their profile yet.',
  'personCard.aboutMe': 'About me',
  'personCard.theseDetailsCan': 'These details can be viewed by people who share a team or chat with you.',
};
