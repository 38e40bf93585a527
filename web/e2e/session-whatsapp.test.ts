// The WhatsApp privacy guard in Chromium against the double: answers held back when their chat's
// privacy moves, accounts the service no longer lists, and chats the service no longer serves.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { double } from './support/double';
import { authControls, idleLoadsDone, login, people, requestInPage, wa, harnessSuite } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const controls = authControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
let page: Page;

beforeEach(async () => {
  ({ page } = await suite.open());
  await login(page, people.ana.email);
  await idleLoadsDone(service.requests);
  await service.clearRequests();
});

const messagesPath = (accountId: string, jid: string) =>
  `/whatsapp/chats/${encodeURIComponent(accountId)}/${encodeURIComponent(jid)}/messages?limit=80`;

const inboxChats = () => page.evaluate(() => window.clientStore!.getState().data!.waInbox.map((c) => `${c.accountId}/${c.jid}`));

describe('answers under way', () => {
  it('rejects a held chat request when that chat is invalidated, while one for another chat completes', async () => {
    await service.script({ path: '/api/v1/whatsapp/chats/*', times: 2, delayMs: 700 });
    const outcome = await page.evaluate(
      async ({ b, c, account, jidB }) => {
        const store = window.clientStore!;
        const settle = (p: Promise<unknown>) =>
          p.then(
            (value) => ({ ok: true, count: (value as { messages: unknown[] }).messages.length }),
            (e: { status: number; code: string; message: string }) => ({ ok: false, status: e.status, code: e.code, message: e.message }),
          );
        const held = settle(store.request(b));
        const other = settle(store.request(c));
        await new Promise((done) => setTimeout(done, 200));
        store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: account, jids: [jidB] });
        return { held: await held, other: await other, visible: store.isWaChatVisible(account, jidB) };
      },
      { b: messagesPath(wa.personal, wa.chatBruno), c: messagesPath(wa.personal, wa.chatFamilia), account: wa.personal, jidB: wa.chatBruno },
    );
    expect(outcome).toEqual({
      held: { ok: false, status: 409, code: 'wa_privacy_changed', message: 'Cambió la privacidad de WhatsApp. Vuelve a abrir el chat.' },
      other: { ok: true, count: 1 },
      visible: false,
    });
    expect(await inboxChats()).toEqual([`${wa.business}/${wa.chatCliente}`]);
  });

  it('fails a request for a hidden chat with "wa_private" before anything is sent', async () => {
    await page.evaluate(
      ({ account, jid }) => window.clientStore!.invalidateWaPrivacy({ type: 'wa.privacy', accountId: account, jids: [jid] }),
      { account: wa.personal, jid: wa.chatBruno },
    );
    expect(await requestInPage(page, messagesPath(wa.personal, wa.chatBruno))).toMatchObject({ ok: false, status: 404, code: 'wa_private' });
    expect(await service.requests('/api/v1/whatsapp/')).toEqual([]);
  });
});

describe('what the service lists', () => {
  it('resets an account missing from /whatsapp/accounts and takes its chats out of the inbox', async () => {
    expect(await inboxChats()).toEqual([`${wa.personal}/${wa.chatBruno}`, `${wa.business}/${wa.chatCliente}`]);
    await controls.unlinkAccount(wa.business);
    const answer = await requestInPage(page, '/whatsapp/accounts');
    expect(answer).toMatchObject({ ok: true, value: { accounts: [{ id: wa.personal }], max: 3 } });

    const privacy = await page.evaluate(() => window.clientStore!.getState().waPrivacy);
    expect(privacy?.[wa.business]).toMatchObject({ ready: false });
    expect(privacy?.[wa.personal]).toMatchObject({ ready: true });
    expect(await inboxChats()).toEqual([`${wa.personal}/${wa.chatBruno}`]);
    expect(await requestInPage(page, messagesPath(wa.business, wa.chatCliente))).toMatchObject({ ok: false, code: 'wa_private' });
  });

  it('hides a chat whose path answers 404, until a chat list names it again', async () => {
    await controls.makeChatPrivate(wa.personal, wa.chatBruno);
    expect(await requestInPage(page, messagesPath(wa.personal, wa.chatBruno))).toMatchObject({ ok: false, status: 404, code: 'not_found' });
    expect(await page.evaluate((a) => window.clientStore!.isWaChatVisible(a.account, a.jid), { account: wa.personal, jid: wa.chatBruno })).toBe(false);
    expect(await inboxChats()).toEqual([`${wa.business}/${wa.chatCliente}`]);

    // The account shows the chat again: the next chat list unblocks it.
    await fetch(`${serviceUrl}/__test/whatsapp/chats/${wa.personal}/${encodeURIComponent(wa.chatBruno)}/private`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ private: false }),
    });
    const list = await requestInPage(page, `/whatsapp/chats?accountId=${wa.personal}`);
    expect(list.ok && (list.value as { chats: { jid: string }[] }).chats.map((c) => c.jid)).toContain(wa.chatBruno);
    expect(await page.evaluate((a) => window.clientStore!.isWaChatVisible(a.account, a.jid), { account: wa.personal, jid: wa.chatBruno })).toBe(true);
  });
});
