/** A page of the client: its route name and the parameters its path carries. */
export interface Route {
  name: RouteName;
  id?: string;
  token?: string;
  slug?: string;
  code?: string;
  accountId?: string;
  jid?: string;
}

export type RouteName =
  | 'bookingManage'
  | 'booking'
  | 'bookingHome'
  | 'room'
  | 'conversation'
  | 'workspace'
  | 'invite'
  | 'guestCall'
  | 'fileLink'
  | 'confirmSignup'
  | 'sso'
  | 'mcpAuthorize'
  | 'login'
  | 'signup'
  | 'inbox'
  | 'groups'
  | 'dms'
  | 'oversight'
  | 'readonly'
  | 'spaces'
  | 'people'
  | 'settings'
  | 'issues'
  | 'trazo'
  | 'agenda'
  | 'share'
  | 'waChat'
  | 'whatsapp'
  | 'files'
  | 'saved'
  | 'scheduled'
  | 'signed'
  | 'calls'
  | 'mail'
  | 'notes'
  | 'alerts'
  | 'community'
  | 'organize'
  | 'agents'
  | 'grid'
  | 'today';

const BOOKING_HOST = /^(calendar|cita|book)\./;

/** Whether this page is the public booking site on a host name of its own; fixed when the router loads. */
export const isBookingHost = typeof location !== 'undefined' && BOOKING_HOST.test(location.hostname);

/** Pages whose path is one word. */
const SINGLE: Record<string, RouteName> = {
  login: 'login',
  signup: 'signup',
  'autorizar-ia': 'mcpAuthorize',
  conversaciones: 'inbox',
  grupos: 'groups',
  dms: 'dms',
  espacios: 'spaces',
  participantes: 'people',
  ajustes: 'settings',
  asuntos: 'issues',
  trazo: 'trazo',
  agenda: 'agenda',
  share: 'share',
  whatsapp: 'whatsapp',
  archivos: 'files',
  'ver-despues': 'saved',
  programados: 'scheduled',
  firmas: 'signed',
  llamadas: 'calls',
  correo: 'mail',
  notas: 'notes',
  alertas: 'alerts',
  comunidad: 'community',
  organizar: 'organize',
  agentes: 'agents',
  agents: 'agents',
  directorio: 'people',
  cuadricula: 'grid',
};

/** Pages whose path is a word and one parameter; `decoded` says whether that parameter is URI-decoded. */
const WITH_PARAM: Record<string, { name: RouteName; param: 'id' | 'token' | 'code'; decoded: boolean }> = {
  sala: { name: 'room', param: 'code', decoded: true },
  c: { name: 'conversation', param: 'id', decoded: false },
  w: { name: 'workspace', param: 'id', decoded: false },
  invite: { name: 'invite', param: 'token', decoded: true },
  llamada: { name: 'guestCall', param: 'token', decoded: true },
  archivo: { name: 'fileLink', param: 'token', decoded: true },
  confirmar: { name: 'confirmSignup', param: 'token', decoded: true },
  supervision: { name: 'oversight', param: 'id', decoded: false },
  ver: { name: 'readonly', param: 'id', decoded: false },
};

/** The first three segments after the leading "/"; later ones never change the route. */
function segments(path: string): [string, string, string] {
  const parts = path.split('?')[0].split('#')[0].split('/');
  return [parts[1] ?? '', parts[2] ?? '', parts[3] ?? ''];
}

function parseBookingHost(s1: string, s2: string): Route {
  if (s1 === 'r' && s2) return { name: 'bookingManage', token: decodeURIComponent(s2) };
  if (s1 && s1 !== 'r') return { name: 'booking', slug: decodeURIComponent(s1) };
  return { name: 'bookingHome' };
}

function parseNormal(s1: string, s2: string, s3: string): Route {
  if (s1 === 'cita' && s2) {
    if (s2 === 'r' && s3) return { name: 'bookingManage', token: decodeURIComponent(s3) };
    return { name: 'booking', slug: decodeURIComponent(s2) };
  }
  const withParam = Object.hasOwn(WITH_PARAM, s1) ? WITH_PARAM[s1] : undefined;
  if (withParam) {
    if (!s2) return { name: 'today' };
    return { name: withParam.name, [withParam.param]: withParam.decoded ? decodeURIComponent(s2) : s2 };
  }
  if (s1 === 'auth') return s2 === 'sso' ? { name: 'sso' } : { name: 'today' };
  if (s1 === 'whatsapp' && s2 && s3) return { name: 'waChat', accountId: s2, jid: decodeURIComponent(s3) };
  if (Object.hasOwn(SINGLE, s1)) return { name: SINGLE[s1] };
  return { name: 'today' };
}

/**
 * The route of a path. A parameter that is not valid percent-encoding cannot name anything, so such a
 * path opens today's page instead of stopping the page.
 */
export function parseRoute(path: string, bookingHost = isBookingHost): Route {
  const [s1, s2, s3] = segments(path);
  try {
    return bookingHost ? parseBookingHost(s1, s2) : parseNormal(s1, s2, s3);
  } catch {
    return bookingHost ? { name: 'bookingHome' } : { name: 'today' };
  }
}
