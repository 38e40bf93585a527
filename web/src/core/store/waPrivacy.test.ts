import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, WaChat } from '../entities';
import { MemoryKvStore } from '../kv';
import { fakeService } from '../testing/fakeService';
import { ClientStore } from './clientStore';

const chat = (accountId: string, jid: string, fields: Partial<WaChat> = {}): WaChat => ({ accountId, jid, inboxPlace: 'dms', ...fields });

function signedInStore(waInbox: WaChat[] = []) {
  const store = new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: 'web', deviceName: 'Browser', storage: new MemoryKvStore() });
  const data: Bootstrap = { me: { id: 'u1', name: 'Ana' }, conversations: [], waInbox };
  store.set({ status: 'ready', data });
  return store;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('invalidateWaPrivacy', () => {
  it('hides the chats, raises the revision, drops affected shared GETs and tells the listeners', async () => {
    const store = signedInStore([chat('A', 'B'), chat('A', 'C'), chat('Z', 'B')]);
    fakeService({ 'GET /whatsapp/chats/A/C/messages': () => ({ body: { messages: [] } }), 'GET /calls/active': () => ({ body: { calls: [] } }) });
    await store.sharedGet('/whatsapp/chats/A/C/messages');
    await store.sharedGet('/calls/active');
    const heard = vi.fn();
    store.subscribeWaPrivacy(heard);

    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', jids: ['B'] });
    expect(store.getState().data!.waInbox.map((c) => `${c.accountId}/${c.jid}`)).toEqual(['A/C', 'Z/B']);
    expect(store.getState().waPrivacy).toEqual({ A: { epoch: 1, blockedJids: ['B'] } });
    expect(store.getState().waRevision).toBe(1);
    expect(heard).toHaveBeenCalledWith({ type: 'wa.privacy', accountId: 'A', jids: ['B'] });
    expect(store.isWaChatVisible('A', 'B')).toBe(false);
    expect(store.isWaChatVisible('Z', 'B')).toBe(true);

    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', reset: true });
    expect(store.getState().data!.waInbox.map((c) => c.accountId)).toEqual(['Z']);
    expect(store.isWaChatVisible('A', 'C')).toBe(false);
    expect(store.isWaChatVisible('A')).toBe(false);
  });

  it('moves the identity of the chat, of its account on a reset, and of everything at sign-out', async () => {
    const store = signedInStore();
    const before = { b: store.getWaPrivacyIdentity('A', 'B'), c: store.getWaPrivacyIdentity('A', 'C'), account: store.getWaPrivacyIdentity('A') };
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', jids: ['B'] });
    expect(store.getWaPrivacyIdentity('A', 'B')).not.toBe(before.b);
    expect(store.getWaPrivacyIdentity('A', 'C')).toBe(before.c);
    expect(store.getWaPrivacyIdentity('A')).not.toBe(before.account);
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', reset: true });
    expect(store.getWaPrivacyIdentity('A', 'C')).not.toBe(before.c);
    expect(store.getWaPathPrivacyIdentity('/api/v1/whatsapp/media/A/C/x')).toBe(store.getWaPrivacyIdentity('A', 'C'));
    expect(store.getWaPathPrivacyIdentity('/files/x')).toBe(store.getSessionIdentity());

    const held = store.getWaPrivacyIdentity('A', 'B');
    await store.handleSignedOut();
    expect(store.getWaPrivacyIdentity('A', 'B')).not.toBe(held);
  });
});

describe('the request guard', () => {
  it('fails a WhatsApp request that names no account when any account changes while it is under way', async () => {
    const store = signedInStore();
    let answer!: () => void;
    fakeService({ 'GET /whatsapp/drafts': () => new Promise((done) => (answer = () => done({ body: { drafts: [] } }))) });
    const drafts = store.request('/whatsapp/drafts');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'Q', jids: ['R'] });
    answer();
    await expect(drafts).rejects.toMatchObject({ status: 409, code: 'wa_privacy_changed' });
  });

  it('guards a side-panel request that names a chat as its source', async () => {
    const store = signedInStore();
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', jids: ['B'] });
    const service = fakeService();
    await expect(store.request('/qx/side?source=wa%3AA%3AB')).rejects.toMatchObject({ status: 404, code: 'wa_private' });
    expect(service.sent).toEqual([]);
  });
});

describe('answers that confirm what is visible', () => {
  it('unblocks a chat that a chat list names again while its account is ready, and filters the rest', async () => {
    const store = signedInStore();
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', jids: ['B'] });
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'Z', reset: true });
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'Z', jids: ['Y'] });
    fakeService({ 'GET /whatsapp/chats': () => ({ body: { chats: [chat('A', 'B'), chat('Z', 'Y'), chat('Z', 'X')], next: null } }) });
    const answer = await store.request<{ chats: WaChat[] }>('/whatsapp/chats');
    expect(answer.chats.map((c) => `${c.accountId}/${c.jid}`)).toEqual(['A/B']);
    expect(store.getState().waPrivacy!.A.blockedJids).toEqual([]);
    expect(store.getState().waPrivacy!.Z.blockedJids).toEqual(['Y']);
  });

  it('keeps a reset account hidden until the account list reports it ready, and resets one reported not ready', async () => {
    const store = signedInStore([chat('A', 'B'), chat('C', 'D')]);
    store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: 'A', reset: true });
    const epoch = store.getState().waPrivacy!.A.epoch;
    fakeService({
      'GET /whatsapp/accounts': () => ({ body: { accounts: [{ id: 'A', privacyReady: true }, { id: 'C', privacyReady: false }], max: 3 } }),
    });
    await store.request('/whatsapp/accounts');
    expect(store.getState().waPrivacy!.A).toEqual({ epoch, blockedJids: [], ready: true });
    expect(store.isWaChatVisible('A', 'B')).toBe(true);
    expect(store.getState().waPrivacy!.C.ready).toBe(false);
    expect(store.getState().data!.waInbox).toEqual([]);
  });
});
