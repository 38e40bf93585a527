import { describe, expect, it } from 'vitest';
import { mailHeaderFields, parseWhatsAppExport } from './importText';

describe('a WhatsApp export', () => {
  it.each([
    ['bracketed date with a spaced "p. m."', '[3/4/24, 2:15 p. m.] Ana: hola', { sentAt: '3/4/24 2:15 p. m.', author: 'Ana', body: 'hola' }],
    ['a narrow space before "a.m." and a left-to-right mark', '\u200e[3/4/24, 9:05\u202fa.m.] Ana Ríos: hola', { sentAt: '3/4/24 9:05\u202fa.m.', author: 'Ana Ríos', body: 'hola' }],
    ['dotted date, seconds and a dash', '03.04.2024 14:15:09 - Bruno: listo', { sentAt: '03.04.2024 14:15:09', author: 'Bruno', body: 'listo' }],
    ['dashed date and "PM" glued to the time', '3-4-24 2:15PM Carla : ok : sí', { sentAt: '3-4-24 2:15PM', author: 'Carla', body: 'ok : sí' }],
  ])('reads a line with %s', (_name, line, message) => {
    expect(parseWhatsAppExport(line)).toEqual([message]);
  });

  it('joins continuation and malformed lines to the message before, and drops what comes first', () => {
    const text = [
      'Los mensajes están cifrados de extremo a extremo.',
      '[3/4/24, 2:15 p. m.] Ana: hola',
      'segunda línea\r',
      '',
      '3/4/24 sin hora: nada',
      '[3/4/24, 2:16 p. m.] Bruno: listo',
    ].join('\n');
    expect(parseWhatsAppExport(text)).toEqual([
      { sentAt: '3/4/24 2:15 p. m.', author: 'Ana', body: 'hola\nsegunda línea\n3/4/24 sin hora: nada' },
      { sentAt: '3/4/24 2:16 p. m.', author: 'Bruno', body: 'listo' },
    ]);
  });

  it.each(['<Multimedia omitido>', '< media OMITTED >', ''])('drops a message whose body is %j', (body) => {
    const text = `[3/4/24, 2:15 p. m.] Ana: ${body}\n[3/4/24, 2:16 p. m.] Ana: queda`;
    expect(parseWhatsAppExport(text).map((m) => m.body)).toEqual(['queda']);
  });

  it('refuses an author longer than 60 characters', () => {
    expect(parseWhatsAppExport(`3/4/24 2:15 ${'a'.repeat(61)}: hola`)).toEqual([]);
  });
});

describe('a pasted e-mail', () => {
  it.each([
    ['De: Ana <ana@x.co>\nAsunto: Pedido 12\nFrom: otra', { from: 'Ana <ana@x.co>', subject: 'Pedido 12' }],
    ['  FROM: bob@y.co\nsubject:  Hi ', { from: 'bob@y.co', subject: 'Hi' }],
    ['sin cabeceras', { from: null, subject: null }],
  ])('%j', (text, fields) => {
    expect(mailHeaderFields(text)).toEqual(fields);
  });
});
