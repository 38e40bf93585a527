import { afterEach, describe, expect, it } from 'vitest';
import { setLanguage } from './language';
import { systemMessageText } from './systemMessage';

afterEach(() => setLanguage('es'));

describe('systemMessageText', () => {
  it.each([
    ['es', '{"k":"call.ended","durationSec":125}', 'Terminó la llamada · 2:05.'],
    ['en', '{"k":"call.ended","durationSec":59}', 'The call ended · 0:59.'],
    ['es', '{"k":"members.added","names":"Ana, Luis","history":"all"}', 'Se unió: Ana, Luis, con acceso al historial.'],
    ['es', '{"k":"members.added","names":"Ana","history":"now"}', 'Se unió: Ana.'],
    [
      'en',
      '{"k":"side.started","authorName":"Ana","parentName":"Ventas","excerpt":"hola"}',
      'Sidechat about a message from Ana in “Ventas”: “hola”',
    ],
    ['en', '{"k":"side.started","authorName":"Ana","parentName":"","excerpt":"hola"}', 'Sidechat about a message from Ana: “hola”'],
    ['es', '{"k":"issue.created","title":"Factura"}', 'Creó la tarea «Factura».'],
    ['es', '{"k":"group.photo_changed"}', 'Cambió la foto del grupo.'],
    [
      'es',
      '{"k":"issue.overdue","title":"Pago","dueDate":"2026-03-05"}',
      `No cumplimos: «Pago» venció el ${new Intl.DateTimeFormat('es-CO', { day: 'numeric', month: 'short' }).format(new Date(2026, 2, 5))}.`,
    ],
    ['en', '{"k":"issue.overdue","title":"Pay","dueDate":"someday"}', 'We missed it: “Pay” was due on someday.'],
    ['es', '{"k":"call.ended","durationSec":65, "note":"x" oops', 'Terminó la llamada · 1:05.'],
    ['es', 'Hola a todos', 'Hola a todos'],
    ['es', '{not json at all', '{not json at all'],
    ['es', '{"title":"sin clase"}', '{"title":"sin clase"}'],
    ['es', '{"k":"no.such.kind"}', '{"k":"no.such.kind"}'],
    ['es', '{"k":5}', '{"k":5}'],
    ['es', '{"k":"event.created","title":"Demo","startsAt":"not a time"}', '{"k":"event.created","title":"Demo","startsAt":"not a time"}'],
  ] as const)('%s: %s', (language, body, expected) => {
    setLanguage(language);
    expect(systemMessageText(body)).toBe(expected);
  });

  it('scans a damaged body for its pairs, skipping values that do not parse', () => {
    setLanguage('es');
    const body = '{"k":"mail.reply_failed","subject":"Oferta \\"final\\"","error":"\\q", "x" broken';
    expect(systemMessageText(body)).toBe('⚠ No salió la respuesta a «Oferta "final"»: ');
  });

  it('writes event times in the current locale', () => {
    const startsAt = new Date(2026, 2, 5, 9, 30).toISOString();
    const body = JSON.stringify({ k: 'event.today', title: 'Demo', startsAt });
    setLanguage('en');
    const time = new Intl.DateTimeFormat('en-US', { hour: 'numeric', minute: '2-digit' }).format(new Date(startsAt));
    expect(systemMessageText(body)).toBe(`Today: Demo at ${time}.`);
    setLanguage('es');
    const when = new Intl.DateTimeFormat('es-CO', {
      weekday: 'short',
      day: 'numeric',
      month: 'short',
      hour: '2-digit',
      minute: '2-digit',
    }).format(new Date(startsAt));
    expect(systemMessageText(JSON.stringify({ k: 'event.moved', title: 'Demo', startsAt }))).toBe(
      `Movió «Demo» al ${when}.`,
    );
  });
});
