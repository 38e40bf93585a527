import type { Mirror } from './mirror';

/** The booking page editor of the links panel. */
export const es = {
  'links.newPage': '＋ Nueva página de citas',
  'links.f.edit': 'Editar página',
  'links.f.title': 'Título',
  'links.f.slug': 'Dirección',
  'links.f.description': 'Descripción',
  'links.f.duration': 'Duración',
  'links.f.minutes': '{n} min',
  'links.f.mode': 'Quién atiende',
  'links.f.hosts': 'Anfitriones',
  'links.f.days': 'Días',
  'links.f.from': 'Desde',
  'links.f.to': 'Hasta',
  'links.f.zone': 'Zona horaria',
  'links.f.notice': 'Aviso mínimo',
  'links.f.hoursH': '{n} h',
  'links.f.ahead': 'Días hacia adelante',
  'links.f.active': 'Recibe citas',
  'links.f.save': 'Guardar página',
};

export const en: Mirror<typeof es> = {
  'links.newPage': '＋ New booking page',
  'links.f.edit': 'Edit page',
  'links.f.title': 'Title',
  'links.f.slug': 'Address',
  'links.f.description': 'Description',
  'links.f.duration': 'Length',
  'links.f.minutes': '{n} min',
  'links.f.mode': 'Who attends',
  'links.f.hosts': 'Hosts',
  'links.f.days': 'Days',
  'links.f.from': 'From',
  'links.f.to': 'To',
  'links.f.zone': 'Time zone',
  'links.f.notice': 'Minimum notice',
  'links.f.hoursH': '{n} h',
  'links.f.ahead': 'Days ahead',
  'links.f.active': 'Takes bookings',
  'links.f.save': 'Save page',
};
