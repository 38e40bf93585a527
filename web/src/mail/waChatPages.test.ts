import { describe, expect, it } from 'vitest';
import type { WaChat } from '../core/entities';
import { mergeWaChatPage } from './waChatPages';

const chat = (jid: string, minute: number, extra: Partial<WaChat> = {}): WaChat => ({
  accountId: 'a1',
  jid,
  name: jid,
  lastMessageAt: new Date(Date.UTC(2026, 11, 16, 9, minute)).toISOString(),
  ...extra,
});
const names = (list: WaChat[]) => list.map((c) => `${c.jid}:${c.lastPreview ?? ''}`);

describe('a further page of chats', () => {
  it.each([
    {
      what: 'a chat that moved up while the pages were read keeps one entry, the page one, at its new place',
      held: [chat('b', 50), chat('c', 40)],
      page: [chat('d', 30), chat('c', 59, { lastPreview: 'nuevo' })],
      shown: ['c:nuevo', 'b:', 'd:'],
    },
    {
      what: 'the same chat id of another account is another chat',
      held: [chat('b', 50)],
      page: [chat('b', 40, { accountId: 'a2', lastPreview: 'otra' })],
      shown: ['b:', 'b:otra'],
    },
    {
      what: 'a chat pinned on the later page goes first',
      held: [chat('b', 50), chat('c', 40)],
      page: [chat('c', 40, { pinned: true, lastPreview: 'fijado' })],
      shown: ['c:fijado', 'b:'],
    },
  ])('$what', ({ held, page, shown }) => {
    expect(names(mergeWaChatPage(held, page))).toEqual(shown);
  });
});
