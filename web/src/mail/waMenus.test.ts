import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { WaChat } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import * as overlays from '../frame/overlays';
import { setWaInboxGuarded, waPlaceMenuItems } from './waMenus';

// Privacy states outlive a test in the one store of the page: every test takes a fresh account id.
let round = 0;
let chat: WaChat;
beforeEach(() => {
  round += 1;
  chat = { accountId: `m${round}`, jid: '573001112233@s.whatsapp.net', inboxPlace: null };
  setLanguage('es');
});
afterEach(() => vi.restoreAllMocks());

function answerLater() {
  let settle: (chat: WaChat) => void = () => undefined;
  let fail: (error: unknown) => void = () => undefined;
  vi.spyOn(clientStore, 'setWaInbox').mockImplementation(
    () =>
      new Promise<WaChat>((resolve, reject) => {
        settle = resolve;
        fail = reject;
      }),
  );
  return { settle: (c: WaChat) => settle(c), fail: (e: unknown) => fail(e) };
}

describe('setWaInboxGuarded', () => {
  it.each([
    { name: 'answers and toasts while the chat stays visible', turnsPrivate: false, fails: false, result: 'chat', toasts: ['Chat llevado a tolmur'] },
    { name: 'drops the answer and its toast once the chat turned private', turnsPrivate: true, fails: false, result: null, toasts: [] },
    { name: 'toasts a failure while the chat stays visible', turnsPrivate: false, fails: true, result: null, toasts: ['sin red'] },
    { name: 'keeps quiet about a failure once the chat turned private', turnsPrivate: true, fails: true, result: null, toasts: [] },
  ])('$name', async ({ turnsPrivate, fails, result, toasts }) => {
    const shown = vi.spyOn(overlays, 'showToast').mockReturnValue(0);
    const later = answerLater();
    const done = setWaInboxGuarded(chat, { inboxPlace: 'dms' }, 'Chat llevado a tolmur');
    if (turnsPrivate) clientStore.invalidateWaPrivacy({ type: 'wa.privacy', accountId: chat.accountId, jids: [chat.jid] });
    if (fails) later.fail(new Error('sin red'));
    else later.settle({ ...chat, inboxPlace: 'dms' });
    expect((await done) && 'chat').toBe(result);
    expect(shown.mock.calls.map((call) => call[0])).toEqual(toasts);
  });
});

describe('waPlaceMenuItems', () => {
  it.each([
    { name: 'a direct chat in no place', c: {}, labels: ['A Chats · sugerido', 'A Grupos'], icons: ['★', undefined] },
    { name: 'a direct chat placed in groups', c: { inboxPlace: 'groups' }, labels: ['A Chats · sugerido', 'A Grupos'], icons: ['★', '✓'] },
    { name: 'a group', c: { jid: '1203@g.us', isGroup: true }, labels: ['A Grupos · sugerido', 'A Chats'], icons: ['★', undefined] },
  ] as const)('lists the suggested place first for $name', ({ c, labels, icons }) => {
    const [move] = waPlaceMenuItems({ ...chat, ...c });
    expect(move.items?.map((item) => item.label)).toEqual(labels);
    expect(move.items?.map((item) => item.icon)).toEqual(icons);
  });

  it('leaves out the WhatsApp pin for a surface with its own, keeping removal last', () => {
    const placed = { ...chat, inboxPlace: 'dms' as const };
    expect(waPlaceMenuItems(placed, undefined, { withPin: false }).map((item) => item.label)).toEqual(['Llevar a tolmur', 'Fijar arriba en tolmur', 'Quitar de tolmur']);
  });

  it('offers removal only for a placed chat, and tells onChanged only while the chat stays visible', async () => {
    expect(waPlaceMenuItems(chat).map((item) => item.label)).toEqual(['Llevar a tolmur', 'Fijar arriba en tolmur', 'Fijar en WhatsApp']);
    const placed = { ...chat, inboxPlace: 'dms' as const };
    vi.spyOn(overlays, 'showToast').mockReturnValue(0);
    const later = answerLater();
    const changed = vi.fn();
    const items = waPlaceMenuItems(placed, changed);
    expect(items.at(-1)).toMatchObject({ label: 'Quitar de tolmur', danger: true });
    items.at(-1)!.onSelect!();
    later.settle({ ...placed, inboxPlace: null });
    await vi.waitFor(() => expect(changed).toHaveBeenCalledWith({ ...placed, inboxPlace: null }));
  });
});
