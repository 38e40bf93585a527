import { afterEach, describe, expect, it } from 'vitest';
import { cutCodeUnits } from '../helpers';
import { ME, OTHER, bootstrap, conversation, message, metaOf, signedInStore, endStores } from '../testing/storeKit';
import type { Conversation } from '../entities';
import { attachmentSummaryOf, countLinks, moveIntoPlace } from './applyEvents';

afterEach(endStores);

describe('bumpMeta', () => {
  it("moves the marker with the user's own message after a fully read conversation, not after unread ones, whose count it leaves", async () => {
    const { store } = await signedInStore(
      bootstrap([conversation('read', { lastMessageSeq: 10, lastReadSeq: 10 }), conversation('behind', { lastMessageSeq: 10, lastReadSeq: 8, unread: 2 })]),
    );
    store.bumpMeta(message('read', 11, { authorId: ME }));
    store.bumpMeta(message('behind', 11, { authorId: ME }));
    expect(metaOf(store, 'read')).toMatchObject({ lastMessageSeq: 11, lastReadSeq: 11, unread: 0 });
    expect(metaOf(store, 'behind')).toMatchObject({ lastMessageSeq: 11, lastReadSeq: 8, unread: 2 });
    store.bumpMeta(message('behind', 12, { authorId: OTHER }));
    expect(metaOf(store, 'behind')).toMatchObject({ lastMessageSeq: 12, unread: 3 });
  });

  it('shows a view-once message as "①" with an empty body in the human preview, and re-sorts the list', async () => {
    const { store } = await signedInStore(
      bootstrap([conversation('a', { lastMessageAt: '2026-09-29T13:00:00.000Z' }), conversation('b', { lastMessageAt: '2026-09-29T11:00:00.000Z' })]),
    );
    store.bumpMeta(message('b', 11, { viewOnce: true, body: 'secreto', createdAt: '2026-09-29T14:00:00.000Z' }));
    const b = metaOf(store, 'b');
    expect(b.lastMessagePreview).toBe('\u2460');
    expect(b.lastHumanPreview).toMatchObject({ messageId: 'b-m11', seq: 11, body: '', viewOnce: true, attachments: null });
    expect(store.getState().data!.conversations.map((c) => c.id)).toEqual(['b', 'a']);
  });

  it('changes nothing for an older or repeated message', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    const before = store.getState().data;
    store.bumpMeta(message('c1', 10));
    store.bumpMeta(message('unknown', 99));
    expect(store.getState().data).toBe(before);
  });

  it('adds the distinct links of a text message to a held link count, and cuts the preview before a split pair', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1', { linkCount: 2 }), conversation('c2')]));
    const body = `${'x'.repeat(139)}\u{1F600} https://a.test/x HTTPS://A.TEST/x http://b.test`;
    store.bumpMeta(message('c1', 11, { body }));
    store.bumpMeta(message('c2', 11, { body }));
    expect(metaOf(store, 'c1').linkCount).toBe(4);
    expect(metaOf(store, 'c1').lastMessagePreview).toBe('x'.repeat(139));
    expect('linkCount' in metaOf(store, 'c2')).toBe(false);
  });
});

describe('attachmentSummaryOf', () => {
  const att = (name: string, contentType: string, extra: Record<string, unknown> = {}) => ({ id: name, name, contentType, ...extra });
  it.each([
    ['no attachments', [], null],
    [
      'a voice note counts as a voice even with an audio type, the rest by their types',
      [att('nota.webm', 'audio/webm', { kind: 'voice', durationMs: 4200 }), att('a.jpg', 'image/jpeg'), att('b.mp4', 'video/mp4'), att('acta.pdf', 'application/pdf')],
      { count: 4, voices: 1, images: 1, videos: 1, files: 1, firstName: 'nota.webm', voiceDurationMs: 4200 },
    ],
    ['a photo alone', [att('foto.png', 'image/png')], { count: 1, voices: 0, images: 1, videos: 0, files: 0, firstName: 'foto.png', voiceDurationMs: null }],
  ])('%s', (_, list, expected) => {
    expect(attachmentSummaryOf(list)).toEqual(expected);
  });

  it('is what a new message leaves in the human preview', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.bumpMeta(message('c1', 11, { attachments: [att('foto.png', 'image/png')] }));
    expect(metaOf(store, 'c1').lastHumanPreview?.attachments).toEqual({ count: 1, voices: 0, images: 1, videos: 0, files: 0, firstName: 'foto.png', voiceDurationMs: null });
  });
});

describe('countLinks and cutCodeUnits', () => {
  it.each([
    ['see http://a.test/1 <https://b.test/2> and "HTTP://A.test/1"', 2],
    ['punctuation stays in the address: http://a.test/1, http://a.test/1', 2],
    ['nohttp://a.test is not at a word boundary', 0],
    ['`https://c.test`', 1],
  ])('%s', (text, n) => expect(countLinks(text)).toBe(n));

  it('never splits a surrogate pair', () => {
    expect(cutCodeUnits('ab\u{1F600}c', 3)).toBe('ab');
    expect(cutCodeUnits('ab\u{1F600}c', 4)).toBe('ab\u{1F600}');
    expect(cutCodeUnits('abc', 5)).toBe('abc');
  });
});

describe('applyEvent', () => {
  it('merges messages by id and number and advances the window, whatever the event type', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { messages: [message('c1', 9), message('c1', 10)], lastEventSeq: 10, loaded: true });
    store.applyEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 11, message: message('c1', 11) });
    store.applyEvent({ type: 'message.updated', conversationId: 'c1', eventSeq: 12, message: message('c1', 9, { body: 'editado' }) });
    store.applyEvent({ type: 'pins.changed', conversationId: 'c1', eventSeq: 13, messageIds: ['c1-m9'] });
    const window = store.getState().conversations.c1;
    expect(window.messages.map((m) => [m.seq, m.body])).toEqual([[9, 'editado'], [10, 'm10'], [11, 'm11']]);
    expect(window.lastEventSeq).toBe(13);
    expect(store.getState().pins).toEqual({});
  });

  it("raises one reaction notice for the first new reaction of another person to the user's message", async () => {
    const { store, notices } = await signedInStore(bootstrap([conversation('c1')]));
    const mine = message('c1', 10, { authorId: ME, reactions: [{ emoji: '👍', userIds: [OTHER] }] });
    store.setConv('c1', { messages: [mine], lastEventSeq: 10, loaded: true });
    const updated = { ...mine, reactions: [{ emoji: '👍', userIds: [OTHER, ME] }, { emoji: '🎉', userIds: ['u-carla', OTHER] }] };
    store.applyEvent({ type: 'message.updated', conversationId: 'c1', eventSeq: 11, message: updated });
    expect(notices).toEqual([{ kind: 'reaction', conversationId: 'c1', message: updated, userId: 'u-carla', emoji: '🎉' }]);
    expect(metaOf(store, 'c1').lastMessagePreview).toBe('m10');
  });

  it('sets the members and asks for the bootstrap when a member is unknown', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10 });
    store.applyEvent({ type: 'members.changed', conversationId: 'c1', eventSeq: 11, memberIds: [ME, OTHER, 'u-new'], adminIds: [ME] });
    expect(metaOf(store, 'c1')).toMatchObject({ memberIds: [ME, OTHER, 'u-new'], adminIds: [ME] });
    expect((store as unknown as { bootstrapTimer: unknown }).bootstrapTimer).not.toBeNull();
  });
});

describe('moveIntoPlace', () => {
  const newestFirst = (a: Conversation, b: Conversation) => {
    const at = a.lastMessageAt ?? '';
    const bt = b.lastMessageAt ?? '';
    return at < bt ? 1 : at > bt ? -1 : 0;
  };

  it('puts a changed entry where a stable sort of the whole list does, ties and missing times included', () => {
    // Few distinct times, so that most moves meet ties; a fixed sequence, so a failure repeats.
    let seed = 7;
    const draw = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const time = () => {
      const t = draw(6);
      return t === 0 ? undefined : `2026-09-29T12:00:0${t}.000Z`;
    };
    for (let trial = 0; trial < 300; trial++) {
      const list = Array.from({ length: 1 + draw(12) }, (_, i) => conversation(`c${i}`, { lastMessageAt: time() })).sort(newestFirst);
      const index = draw(list.length);
      const changed = { ...list[index], lastMessageAt: time() };
      const expected = list.map((c, i) => (i === index ? changed : c)).sort(newestFirst);
      const moved = list.slice();
      moved[index] = changed;
      moveIntoPlace(moved, index);
      expect(moved.map((c) => c.id)).toEqual(expected.map((c) => c.id));
    }
  });
});
