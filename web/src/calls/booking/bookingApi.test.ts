import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/apiError';
import { setLanguage } from '../../frame/i18n';
import { bookingCalendarLinks, bookingErrorText, bookingRequest } from './bookingApi';

afterEach(() => setLanguage('es'));

describe('bookingRequest', () => {
  const answering = (status: number, body: string) => vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response(body, { status }));

  it.each([
    ['/book/a', 'GET', '/api/v1/book/a?lang=en'],
    ['/book/a/slots?from=x', 'GET', '/api/v1/book/a/slots?from=x&lang=en'],
    ['/booking/t?lang=es', 'GET', '/api/v1/booking/t?lang=es'],
    ['/book/a', 'POST', '/api/v1/book/a'],
    ['/booking/t/cancel?lang=en', 'POST', '/api/v1/booking/t/cancel?lang=en'],
  ])('%s by %s goes to %s, with no session', async (path, method, address) => {
    setLanguage('en');
    const fetch = answering(200, '{}');
    await bookingRequest(path, method === 'POST' ? { method, body: {} } : {});
    const [url, init] = fetch.mock.calls[0]!;
    expect(String(url).endsWith(address)).toBe(true);
    expect(init).toMatchObject({ method, credentials: 'omit' });
    expect(init!.headers).toEqual(method === 'POST' ? { 'x-brondix-client': 'web', 'content-type': 'application/json' } : { 'x-brondix-client': 'web' });
  });

  it('fails with the answer\'s code and message, or internal for an unreadable body', async () => {
    answering(409, '{"error":{"code":"slot_taken","message":"Ya no está libre"}}');
    await expect(bookingRequest('/book/a', { method: 'POST', body: {} })).rejects.toMatchObject({ status: 409, code: 'slot_taken', message: 'Ya no está libre' });
    answering(502, '<html>');
    await expect(bookingRequest('/book/a')).rejects.toMatchObject({ status: 502, code: 'internal', message: '' });
  });
});

describe('bookingErrorText and the calendar links', () => {
  it('uses the service\'s words only for the booking codes that carry them', () => {
    // In English the other codes read from the dictionary, not from the service's Spanish.
    setLanguage('en');
    expect(bookingErrorText(new ApiError(409, 'too_many_bookings', 'Ya tienes dos citas'))).toBe('Ya tienes dos citas');
    expect(bookingErrorText(new ApiError(409, 'slot_taken', ''))).not.toBe('');
    expect(bookingErrorText(new ApiError(409, 'call_full', 'campo x'))).not.toBe('campo x');
  });

  it('builds the Google template and the .ics lines of a booking', () => {
    const links = bookingCalendarLinks(
      { status: 'confirmed', startsAt: '2026-12-17T14:00:00.000Z', endsAt: '2026-12-17T14:30:00.000Z', guestEmail: 'l@c.test', joinUrl: 'https://m.test/b/1', hosts: [{ name: 'Ana' }, { name: 'Bruno' }], page: { title: 'Asesoría; rápida' } },
      new Date('2026-12-16T15:00:00.000Z'),
    );
    const google = new URL(links.google);
    expect(google.pathname).toBe('/calendar/render');
    expect(Object.fromEntries(google.searchParams)).toEqual({ action: 'TEMPLATE', text: 'Asesoría; rápida · Ana, Bruno', dates: '20261217T140000Z/20261217T143000Z', details: 'https://m.test/b/1', location: 'https://m.test/b/1' });
    expect(decodeURIComponent(links.ics.replace('data:text/calendar;charset=utf-8,', '')).split('\r\n')).toEqual([
      'BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//tolmur//citas//ES', 'BEGIN:VEVENT', 'UID:20261217T140000Z-l@c.test@tolmur.com', 'DTSTAMP:20261216T150000Z',
      'DTSTART:20261217T140000Z', 'DTEND:20261217T143000Z', 'SUMMARY:Asesoría\\; rápida · Ana\\, Bruno', 'LOCATION:https://m.test/b/1', 'DESCRIPTION:https://m.test/b/1',
      'END:VEVENT', 'END:VCALENDAR',
    ]);
  });
});
