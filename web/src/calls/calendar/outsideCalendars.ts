// Putting an event into outside calendars: the Google and Outlook compose addresses and an .ics file.
// Every address for other people is built on the link origin, so inside the shell it is the service's.
import type { CalendarEvent } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { conversationUrl } from '../../frame/kit';
import { downloadTextFile } from '../../frame/kit/downloadTextFile';

export const GOOGLE_CALENDAR_HOST = 'https://calendar.google.com';
export const OUTLOOK_CALENDAR_HOST = 'https://outlook.office.com';
export const ICS_UID_DOMAIN = 'tolmur.com';

type Exported = Pick<CalendarEvent, 'id' | 'conversationId' | 'title' | 'startsAt' | 'endsAt' | 'description' | 'location' | 'timezone' | 'cancelledAt'>;

/** YYYYMMDDTHHMMSSZ. */
export function compactUtc(iso: string): string {
  return new Date(iso).toISOString().replace(/[-:]/g, '').replace(/\.\d{3}/, '');
}

/** The description, a blank line, then the conversation's address. */
export function eventDetails(event: Exported): string {
  const address = conversationUrl(event.conversationId);
  return event.description ? `${event.description}\n\n${address}` : address;
}

export function googleCalendarUrl(event: Exported): string {
  const query = new URLSearchParams({
    action: 'TEMPLATE',
    text: event.title,
    dates: `${compactUtc(event.startsAt)}/${compactUtc(event.endsAt)}`,
    details: eventDetails(event),
    location: event.location ?? '',
    ctz: event.timezone ?? '',
  });
  return `${GOOGLE_CALENDAR_HOST}/calendar/render?${query}`;
}

export function outlookCalendarUrl(event: Exported): string {
  const query = new URLSearchParams({
    path: '/calendar/action/compose',
    rru: 'addevent',
    subject: event.title,
    startdt: event.startsAt,
    enddt: event.endsAt,
    body: eventDetails(event),
    location: event.location ?? '',
  });
  return `${OUTLOOK_CALENDAR_HOST}/calendar/0/deeplink/compose?${query}`;
}

export const icsText = (text: string) => text.replace(/\\/g, '\\\\').replace(/\r\n|\r|\n/g, '\\n').replace(/([,;])/g, '\\$1');

export function eventIcs(event: Exported, now = new Date()): string {
  const lines = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:-//tolmur//ES',
    'CALSCALE:GREGORIAN',
    'METHOD:PUBLISH',
    'BEGIN:VEVENT',
    `UID:${event.id}@${ICS_UID_DOMAIN}`,
    `DTSTAMP:${compactUtc(now.toISOString())}`,
    `DTSTART:${compactUtc(event.startsAt)}`,
    `DTEND:${compactUtc(event.endsAt)}`,
    `SUMMARY:${icsText(event.title)}`,
    `DESCRIPTION:${icsText(eventDetails(event))}`,
    ...(event.location ? [`LOCATION:${icsText(event.location)}`] : []),
    `URL:${conversationUrl(event.conversationId)}`,
    event.cancelledAt ? 'STATUS:CANCELLED' : 'STATUS:CONFIRMED',
    'END:VEVENT',
    'END:VCALENDAR',
  ];
  return lines.join('\r\n');
}

/** The title with each run of characters other than letters and digits as one "-", cut to 40. */
export function icsFileName(title: string): string {
  return `${cutCodeUnits(title.replace(/[^\p{L}\p{N}]+/gu, '-'), 40)}.ics`;
}

export function downloadEventIcs(event: Exported): void {
  downloadTextFile(eventIcs(event), icsFileName(event.title), 'text/calendar');
}
