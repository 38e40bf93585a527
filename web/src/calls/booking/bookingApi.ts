// The public booking site's requests and the calendar links of a booking. These pages have no
// session: plain requests with only the client header, no authorization and no cookies.
import { ApiError } from '../../core/apiError';
import { readPublicAnswer } from '../../core/publicAnswer';
import { absoluteUrl } from '../../core/helpers';
import { currentLanguage, errorText } from '../../frame/i18n';
import { GOOGLE_CALENDAR_HOST, compactUtc, icsText } from '../calendar/outsideCalendars';

export interface PublicBookingPage {
  title: string;
  description?: string | null;
  durationMin: number;
  orgName?: string | null;
  hosts: { id: string; name: string; avatarUrl?: string | null }[];
  ready: boolean;
}

export interface Booking {
  status: string;
  startsAt: string;
  endsAt: string;
  guestEmail: string;
  joinUrl?: string | null;
  manageToken?: string | null;
  hosts: { name: string }[];
  page?: (Partial<PublicBookingPage> & { slug?: string; title?: string }) | null;
}

/** GETs carry the page's language once; POSTs only where the caller puts it in the path. */
export async function bookingRequest<T>(path: string, options: { method?: string; body?: unknown } = {}): Promise<T> {
  const method = options.method ?? 'GET';
  let address = path;
  if (method !== 'POST' && !/[?&]lang=/.test(path)) address += `${path.includes('?') ? '&' : '?'}lang=${currentLanguage()}`;
  const response = await fetch(absoluteUrl(`/api/v1${address}`), {
    method,
    headers: { 'x-brondix-client': 'web', ...(options.body === undefined ? {} : { 'content-type': 'application/json' }) },
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
    credentials: 'omit',
  });
  return readPublicAnswer<T>(response);
}

const OWN_MESSAGE_CODES = new Set(['slot_taken', 'too_many_bookings', 'calendar_unavailable']);

export function bookingErrorText(error: unknown): string {
  if (error instanceof ApiError && OWN_MESSAGE_CODES.has(error.code) && error.message) return error.message;
  return errorText(error);
}

export const isNotFound = (error: unknown) => error instanceof ApiError && error.status === 404;

/** The domain the booking's calendar entry is named under. */
const UID_DOMAIN = 'tolmur.com';

export function bookingCalendarLinks(booking: Booking, now = new Date()): { google: string; ics: string } {
  const summary = [booking.page?.title ?? '', booking.hosts.map((h) => h.name).join(', ')].filter(Boolean).join(' · ');
  const join = booking.joinUrl ?? '';
  const query = new URLSearchParams({
    action: 'TEMPLATE',
    text: summary,
    dates: `${compactUtc(booking.startsAt)}/${compactUtc(booking.endsAt)}`,
    details: join,
    location: join,
  });
  const lines = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:-//tolmur//citas//ES',
    'BEGIN:VEVENT',
    `UID:${compactUtc(booking.startsAt)}-${booking.guestEmail}@${UID_DOMAIN}`,
    `DTSTAMP:${compactUtc(now.toISOString())}`,
    `DTSTART:${compactUtc(booking.startsAt)}`,
    `DTEND:${compactUtc(booking.endsAt)}`,
    `SUMMARY:${icsText(summary)}`,
    ...(join ? [`LOCATION:${icsText(join)}`, `DESCRIPTION:${icsText(join)}`] : []),
    'END:VEVENT',
    'END:VCALENDAR',
  ];
  return {
    google: `${GOOGLE_CALENDAR_HOST}/calendar/render?${query}`,
    ics: `data:text/calendar;charset=utf-8,${encodeURIComponent(lines.join('\r\n'))}`,
  };
}
