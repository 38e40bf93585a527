import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import { cardChips, findMailPin, pinChange, sharedItemPreview, shareButtonText, togglePicked, whoSeesText } from './sharedMailRules';

const chat = (id: string, name: string, memberIds: string[]): Conversation => ({ id, kind: 'group', name, memberIds, canPost: true }) as Conversation;
const data: Bootstrap = {
  me: { id: 'ana', name: 'Ana' },
  people: [],
  conversations: [chat('ops', 'Operaciones', ['ana', 'bruno', 'qx']), chat('puerto', 'Despachos', ['ana', 'carla', 'bruno']), chat('solo', 'Solo', ['ana'])],
  waInbox: [],
};

beforeEach(() => setLanguage('es'));

describe('card chips', () => {
  it.each([
    [0, 0, 0],
    [4, 4, 0],
    [6, 4, 2],
  ])('%i files show %i chips and "+%i"', (files, shown, more) => {
    const result = cardChips(Array.from({ length: files }, (_, i) => `f${i}`));
    expect([result.shown.length, result.more]).toEqual([shown, more]);
  });
});

describe('picking chats', () => {
  it('ignores an eleventh chat and lets a picked one go', () => {
    const ten = Array.from({ length: 10 }, (_, i) => `c${i}`);
    expect(togglePicked(ten, 'c10')).toEqual(ten);
    expect(togglePicked(ten, 'c3')).toEqual(ten.filter((id) => id !== 'c3'));
    expect(togglePicked(['a'], 'b')).toEqual(['a', 'b']);
  });
});

describe('who sees a share', () => {
  it('counts people in several chats once', () => {
    expect(whoSeesText(data, ['ops', 'puerto'])).toBe(
      'Lo verán 4 personas en 2 chats: remitente, asunto y texto. Cada chat tiene su propia tarjeta e hilo.',
    );
  });

  it('names the one chat and its members, and says nothing with none picked', () => {
    expect(whoSeesText(data, ['solo'])).toMatch(/^Lo verán las 1 personas de Solo:/);
    expect(whoSeesText(data, [])).toBeNull();
  });

  it.each([
    [[], 'Compartir'],
    [['ops'], 'Compartir en Operaciones'],
    [['ops', 'puerto'], 'Compartir en 2 chats'],
  ])('the button for %j reads %s', (picked, text) => {
    expect(shareButtonText(data, picked)).toBe(text);
  });
});

describe('pins', () => {
  const message = { provider: 'google', id: 'm1', threadId: 't1', from: { name: 'Textiles', email: 'c@t.co' }, subject: 's', date: '2026-09-29T13:00:00Z' };

  it('send the subject cut to 300 units, never half an emoji, with the one flag', () => {
    const long = `${'a'.repeat(299)}😀tail`;
    const change = pinChange({ ...message, subject: long }, { main: true });
    expect(change.subject).toBe('a'.repeat(299));
    expect(change).toEqual({ provider: 'google', threadKey: 't1', messageId: 'm1', subject: 'a'.repeat(299), from: { name: 'Textiles', email: 'c@t.co' }, date: message.date, main: true });
    expect(pinChange({ provider: 'google', id: 'm2' }, { mail: false })).toEqual({ provider: 'google', threadKey: 'm2', messageId: 'm2', subject: '', from: null, date: null, mail: false });
  });

  it('belong to the thread of the same provider', () => {
    const pin = { provider: 'google', threadKey: 't1', messageId: 'other', subject: '', from: null, date: null };
    expect(findMailPin([pin], message)).toBe(pin);
    expect(findMailPin([pin], { ...message, provider: 'microsoft' })).toBeUndefined();
  });
});

describe('shared item preview', () => {
  it.each([
    ['{"k":"mail.shared","emailId":"e","subject":"Cotización","from":"Textiles"}', '✉ Cotización · Textiles'],
    ['{"k":"mail.shared","emailId":"e","subject":""}', '✉ (sin asunto)'],
    ['{"k":"wa.shared","chatName":"Bodega","text":"Llegó"}', 'WhatsApp · Bodega: Llegó'],
    ['{"k":"wa.shared","text":"Llegó"}', 'WhatsApp: Llegó'],
    ['{"k":"event.created"}', null],
    ['{"k":"mail.shared"', null],
  ])('%s', (body, expected) => {
    expect(sharedItemPreview({ kind: 'system', body })).toBe(expected);
  });

  it('is only for system messages', () => {
    expect(sharedItemPreview({ kind: 'text', body: '{"k":"mail.shared","subject":"x"}' })).toBeNull();
  });
});
