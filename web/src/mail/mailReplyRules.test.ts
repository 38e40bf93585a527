import { describe, expect, it } from 'vitest';
import type { Message, SharedMail } from '../core/entities';
import { bareSubject, chatFiles, defaultCopies, mailTaskTitle, parseCopies, replyRecipients } from './mailReplyRules';

const ana = { name: 'Ana Restrepo', email: 'ana@andes.test' };
const bruno = { name: 'Bruno Salazar', email: 'bruno@andes.test' };
const carla = { name: 'Carla Mejía', email: 'carla@caribe.test' };
const luis = { name: 'Luis', email: 'luis@cliente.co' };

const mail = (fields: Partial<SharedMail>): SharedMail => ({ id: 'sm1', provider: 'google', conversationId: 'c1', ...fields });

describe('who a reply goes to, and the copies it proposes', () => {
  it('a received mail answers its sender; my mailbox, in any case, and the sender are left out of the copies', () => {
    const received = mail({ direction: 'in', from: luis, to: [{ email: 'ANA@andes.test' }, bruno], cc: [carla, bruno, luis], accountEmail: 'ana@andes.test' });
    expect(replyRecipients(received)).toEqual([luis]);
    expect(defaultCopies(received)).toBe('bruno@andes.test, carla@caribe.test');
  });

  it('a mail I sent answers its recipients and leaves them out of the copies', () => {
    const sent = mail({ direction: 'out', from: ana, to: [luis, carla], cc: [bruno, { email: 'Luis@cliente.co' }], accountEmail: 'ana@andes.test' });
    expect(replyRecipients(sent)).toEqual([luis, carla]);
    expect(defaultCopies(sent)).toBe('bruno@andes.test');
  });

  it('a received mail without a sender has nobody to answer', () => {
    expect(replyRecipients(mail({ direction: 'in', from: null }))).toEqual([]);
  });
});

describe('the copy list as typed', () => {
  it.each([
    ['a@x.co; b@y.co c@z.co', ['a@x.co', 'b@y.co', 'c@z.co'], true],
    ['a@x.co,,  ;b@y.co\n', ['a@x.co', 'b@y.co'], true],
    ['', [], true],
    ['a@x.co, a@b', ['a@x.co', 'a@b'], false],
    [Array.from({ length: 21 }, (_, i) => `c${i}@x.co`).join(' '), Array.from({ length: 21 }, (_, i) => `c${i}@x.co`), false],
  ])('%j', (text, list, valid) => {
    expect(parseCopies(text)).toEqual({ list, valid });
  });
});

it("offers the chat's 12 newest files, voice notes left out", () => {
  const messages = Array.from({ length: 15 }, (_, i) => ({
    id: `m${i}`,
    seq: i + 1,
    authorId: i % 2 ? 'u2' : 'u1',
    attachments: [{ id: `f${i}`, name: `f${i}.pdf` }, ...(i === 14 ? [{ id: 'v', name: 'voz.webm', kind: 'voice' }] : [])],
  })) as unknown as Message[];
  const files = chatFiles(messages);
  expect(files.map((f) => f.attachment.id)).toEqual(['f14', 'f13', 'f12', 'f11', 'f10', 'f9', 'f8', 'f7', 'f6', 'f5', 'f4', 'f3']);
  expect(files[0]!.authorId).toBe('u1');
});

describe('the title of a task made from a mail', () => {
  it.each([
    ['Re: RE: Fw: Precio', 'Precio'],
    ['rv : AW:fwd: Precio: final', 'Precio: final'],
    ['Respuesta: Precio', 'Respuesta: Precio'],
    ['Precio re: final', 'Precio re: final'],
  ])('%s is bare as %s', (subject, bare) => {
    expect(bareSubject(subject)).toBe(bare);
  });

  it('a received mail names the sender by first word; a sent one is its subject; both at most 200', () => {
    expect(mailTaskTitle(mail({ direction: 'in', from: bruno, subject: 'Re: RE: Fw: Precio' }), 'Responder a')).toBe('Responder a Bruno: Precio');
    expect(mailTaskTitle(mail({ direction: 'in', from: { email: 'ventas@cliente.co' }, subject: 'Hola' }), 'Reply to')).toBe('Reply to ventas@cliente.co: Hola');
    expect(mailTaskTitle(mail({ direction: 'out', from: ana, subject: 'Re: Precio' }), 'Responder a')).toBe('Re: Precio');
    expect(mailTaskTitle(mail({ direction: 'in', from: bruno, subject: 'x'.repeat(300) }), 'Responder a')).toHaveLength(200);
    // A pair of surrogates across the cut goes whole: the title ends before it.
    expect(mailTaskTitle(mail({ direction: 'out', from: ana, subject: `${'x'.repeat(199)}😀` }), 'Responder a')).toBe('x'.repeat(199));
    expect(mailTaskTitle(mail({ direction: 'in', from: bruno, subject: `${'x'.repeat(180)}😀` }), 'Responder a')).toBe(`Responder a Bruno: ${'x'.repeat(180)}`);
  });
});
