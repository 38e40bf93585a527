import { describe, expect, it } from 'vitest';
import {
  conversationDragType,
  gridDragKind,
  isPaneKind,
  isShareKind,
  issueIdDragType,
  mailDragType,
  readGridDragData,
  sectionDragType,
  setGridDragData,
  taskDragType,
  waDragType,
  waMessageDragType,
  type GridDragKind,
} from './dragData';

function transferWith(type: string, data: string): DataTransfer {
  const transfer = new DataTransfer();
  transfer.setData(type, data);
  return transfer;
}

const long = 'x'.repeat(2049);
const edge = 'y'.repeat(2048);

describe('readGridDragData', () => {
  const cases: [string, GridDragKind, string, string, unknown][] = [
    ['a conversation id as it is', 'chat', conversationDragType, 'c-1', { kind: 'chat', id: 'c-1' }],
    ['no data', 'chat', conversationDragType, '', null],
    [
      'a mail, keeping its shown fields',
      'mail',
      mailDragType,
      JSON.stringify({ provider: 'microsoft', id: 'm:1', subject: 'Hola', from: '', extra: 1 }),
      { kind: 'mail', provider: 'microsoft', id: 'm:1', subject: 'Hola', from: '' },
    ],
    ['a mail from yahoo', 'mail', mailDragType, JSON.stringify({ provider: 'yahoo', id: 'm1' }), null],
    ['a mail id of 2049 characters', 'mail', mailDragType, JSON.stringify({ provider: 'google', id: long }), null],
    ['a mail id of 2048 characters', 'mail', mailDragType, JSON.stringify({ provider: 'google', id: edge }), { kind: 'mail', provider: 'google', id: edge }],
    ['a mail with an empty id', 'mail', mailDragType, JSON.stringify({ provider: 'google', id: '' }), null],
    [
      'a WhatsApp chat',
      'wa',
      waDragType,
      JSON.stringify({ accountId: 'a1', jid: '57300@s.whatsapp.net', name: 'Ana', isGroup: false }),
      { kind: 'wa', accountId: 'a1', jid: '57300@s.whatsapp.net', name: 'Ana', isGroup: false },
    ],
    ['a WhatsApp chat without a jid', 'wa', waDragType, JSON.stringify({ accountId: 'a1' }), null],
    [
      'a WhatsApp message',
      'wamsg',
      waMessageDragType,
      JSON.stringify({ accountId: 'a1', jid: 'j', messageId: 'w1', chatName: 'Ana', text: 'hola' }),
      { kind: 'wamsg', accountId: 'a1', jid: 'j', messageId: 'w1', chatName: 'Ana', text: 'hola' },
    ],
    ['a WhatsApp message without its id', 'wamsg', waMessageDragType, JSON.stringify({ accountId: 'a1', jid: 'j' }), null],
    ['a section', 'section', sectionDragType, JSON.stringify({ section: 'agenda' }), { kind: 'section', section: 'agenda' }],
    ['an unknown section', 'section', sectionDragType, JSON.stringify({ section: 'files' }), null],
    ['a task, dropping a title that is not text', 'task', taskDragType, JSON.stringify({ id: 't1', title: 7 }), { kind: 'task', id: 't1' }],
    ['a task id of 2049 characters', 'task', taskDragType, JSON.stringify({ id: long, title: 'T' }), null],
    ['a task id that is a number', 'task', taskDragType, JSON.stringify({ id: 5 }), null],
    ['a list', 'task', taskDragType, JSON.stringify([{ id: 't1' }]), null],
    ['bad JSON', 'task', taskDragType, '{"id":', null],
    ['JSON null', 'section', sectionDragType, 'null', null],
  ];

  it.each(cases)('reads %s', (_name, kind, type, data, expected) => {
    expect(readGridDragData(transferWith(type, data), kind)).toEqual(expected);
  });

  it('reads nothing from a missing data transfer or another kind\'s type', () => {
    expect(readGridDragData(null, 'chat')).toBeNull();
    expect(readGridDragData(transferWith(conversationDragType, 'c1'), 'task')).toBeNull();
  });
});

describe('setGridDragData', () => {
  it('writes the id of a conversation and the JSON of anything else, with a label', () => {
    const chat = { dataTransfer: new DataTransfer() };
    setGridDragData(chat, 'chat', { id: 'c1' }, 'General');
    expect(chat.dataTransfer.getData(conversationDragType)).toBe('c1');
    expect(chat.dataTransfer.getData('text/plain')).toBe('General');
    expect(chat.dataTransfer.effectAllowed).toBe('copyMove');

    const task = { dataTransfer: new DataTransfer() };
    setGridDragData(task, 'task', { id: 't1', title: 'Enviar' }, 'Enviar');
    expect(readGridDragData(task.dataTransfer, 'task')).toEqual({ kind: 'task', id: 't1', title: 'Enviar' });
  });

  it('does nothing without a data transfer', () => {
    expect(() => setGridDragData({ dataTransfer: null }, 'section', { section: 'calls' }, 'Calls')).not.toThrow();
  });
});

describe('gridDragKind', () => {
  it.each([
    [[taskDragType, issueIdDragType, 'text/plain'], 'task'],
    [[issueIdDragType], null],
    [['text/plain', sectionDragType, conversationDragType], 'chat'],
    [[waMessageDragType, mailDragType], 'mail'],
    [['Files'], null],
  ] as const)('finds the kind of %j', (types, kind) => {
    expect(gridDragKind(types)).toBe(kind);
  });

  it('tells pane kinds from share kinds, a mail being both', () => {
    const kinds: GridDragKind[] = ['chat', 'mail', 'wa', 'wamsg', 'section', 'task'];
    expect(kinds.filter(isPaneKind)).toEqual(['chat', 'mail', 'wa', 'section']);
    expect(kinds.filter(isShareKind)).toEqual(['mail', 'wamsg', 'task']);
    expect(isPaneKind(null) || isShareKind(null)).toBe(false);
  });
});
