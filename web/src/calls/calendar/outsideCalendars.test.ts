import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEvent } from '../../core/entities';

vi.mock('../../core/helpers', async (original) => ({
  ...(await original<typeof import('../../core/helpers')>()),
  absoluteUrl: (path: string) => `https://chat.example.com${path}`,
}));

const { eventIcs, googleCalendarUrl, icsFileName, outlookCalendarUrl } = await import('./outsideCalendars');

afterEach(() => vi.unstubAllGlobals());

const event: CalendarEvent = {
  id: 'ev-1',
  conversationId: 'conv-9',
  title: 'a, b; c',
  description: 'Línea 1\nC:\\ruta',
  location: 'Sala 3',
  startsAt: '2025-05-10T15:00:00.000Z',
  endsAt: '2025-05-10T16:30:00.000Z',
  timezone: 'America/Bogota',
  cancelledAt: null,
};

const shell = () => vi.stubGlobal('location', { protocol: 'tolmur-app:', origin: 'tolmur-app://localhost' });

describe('the .ics file', () => {
  it('is CR LF lines with escaped text, the conversation address and the status', () => {
    vi.stubGlobal('location', { protocol: 'https:', origin: 'https://web.example.org' });
    const text = eventIcs(event, new Date('2025-05-01T00:00:00Z'));
    const lines = text.split('\r\n');
    expect(text.replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);
    expect(lines.slice(0, 6)).toEqual(['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//tolmur//ES', 'CALSCALE:GREGORIAN', 'METHOD:PUBLISH', 'BEGIN:VEVENT']);
    expect(lines).toContain('DTSTART:20250510T150000Z');
    expect(lines).toContain('DTEND:20250510T163000Z');
    expect(lines).toContain('DTSTAMP:20250501T000000Z');
    expect(lines).toContain('SUMMARY:a\\, b\\; c');
    expect(lines).toContain('DESCRIPTION:Línea 1\\nC:\\\\ruta\\n\\nhttps://web.example.org/c/conv-9');
    expect(lines).toContain('LOCATION:Sala 3');
    expect(lines).toContain('URL:https://web.example.org/c/conv-9');
    expect(lines.slice(-3)).toEqual(['STATUS:CONFIRMED', 'END:VEVENT', 'END:VCALENDAR']);
    const cancelled = eventIcs({ ...event, location: null, cancelledAt: '2025-05-02T00:00:00Z' }).split('\r\n');
    expect(cancelled).toContain('STATUS:CANCELLED');
    expect(cancelled.some((l) => l.startsWith('LOCATION:'))).toBe(false);
  });

  it('writes a bare CR, a CR LF and a LF of a text alike as an escaped line break', () => {
    vi.stubGlobal('location', { protocol: 'https:', origin: 'https://web.example.org' });
    const text = eventIcs({ ...event, description: 'uno\rdos\r\ntres\ncuatro', location: 'Sala\r3' });
    expect(text.replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);
    expect(text.split('\r\n')).toContain('LOCATION:Sala\\n3');
    expect(text).toContain('DESCRIPTION:uno\\ndos\\ntres\\ncuatro\\n');
  });

  it.each([
    ['a, b; c', 'a-b-c.ics'],
    ['Revisión  --  Q3 (final)!', 'Revisión-Q3-final-.ics'],
    ['x'.repeat(50), `${'x'.repeat(40)}.ics`],
    // A letter outside the basic plane is never cut in half.
    [`${'x'.repeat(39)}𝐀`, `${'x'.repeat(39)}.ics`],
  ])('%s is named %s', (title, name) => {
    expect(icsFileName(title)).toBe(name);
  });
});

describe('outside calendar links', () => {
  it('carry the keys of Google and Outlook, with the service address inside the shell', () => {
    shell();
    const google = new URL(googleCalendarUrl(event));
    expect(google.pathname).toBe('/calendar/render');
    expect(Object.fromEntries(google.searchParams)).toEqual({
      action: 'TEMPLATE',
      text: 'a, b; c',
      dates: '20250510T150000Z/20250510T163000Z',
      details: 'Línea 1\nC:\\ruta\n\nhttps://chat.example.com/c/conv-9',
      location: 'Sala 3',
      ctz: 'America/Bogota',
    });
    const outlook = new URL(outlookCalendarUrl({ ...event, description: null, location: null }));
    expect(outlook.pathname).toBe('/calendar/0/deeplink/compose');
    expect(Object.fromEntries(outlook.searchParams)).toEqual({
      path: '/calendar/action/compose',
      rru: 'addevent',
      subject: 'a, b; c',
      startdt: event.startsAt,
      enddt: event.endsAt,
      body: 'https://chat.example.com/c/conv-9',
      location: '',
    });
  });
});
