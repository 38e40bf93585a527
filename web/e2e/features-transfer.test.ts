// File transfer in Chromium against the double: where attachments go by size, the voice-note and
// video headers, upload progress and cancelling, and private media downloads.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { double } from './support/double';
import { callMember, fixture, signInClean } from './support/features';
import { authControls, harnessSuite, wa } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const suite = harnessSuite(serviceUrl);
let page: Page;

beforeEach(async () => {
  ({ page } = await suite.open());
  await signInClean(page, serviceUrl);
});

/** Uploads a blob of `size` zero bytes made in the page; resolves how the upload ended. */
function uploadOfSize(size: number, name: string, voice?: unknown) {
  return page.evaluate(
    async ({ size, name, conversationId, voice }) => {
      try {
        const blob = new Blob([new Uint8Array(size)]);
        const a = await window.clientStore!.uploadAttachment(conversationId, blob, name, voice as never);
        return { ok: true, sizeBytes: a.sizeBytes };
      } catch (e) {
        const err = e as { status: number; code: string; message: string };
        return { ok: false, status: err.status, code: err.code, message: err.message };
      }
    },
    { size, name, conversationId: fixture.convOps, voice },
  );
}

const uploads = async () => (await service.requests('/api/v1/conversations/')).map((r) => ({ method: r.method, url: r.url, body: r.body }));

describe('attachment routing', () => {
  it.each([
    [26_214_400, 'attachments'],
    [26_214_401, 'files'],
  ])('a file of %i bytes goes to …/%s', async (size, where) => {
    expect(await uploadOfSize(size, 'plano.bin')).toEqual({ ok: true, sizeBytes: size });
    expect(await uploads()).toEqual([{ method: 'POST', url: `/api/v1/conversations/${fixture.convOps}/${where}`, body: { bytes: size } }]);
  });

  it('157,286,401 bytes are refused as too large before any request', async () => {
    expect(await uploadOfSize(157_286_401, 'video crudo.mov')).toEqual({
      ok: false,
      status: 413,
      code: 'too_large',
      message: '«video crudo.mov» pesa 150 MB; el máximo es 150 MB',
    });
    expect(await service.requests('/api/v1/')).toEqual([]);
  });

  it('a voice note carries its headers, waveform levels with two decimals', async () => {
    const voice = { durationMs: 1234.6, waveform: [0.5, 0.25, 1], aiConsent: true };
    expect(await uploadOfSize(2048, 'nota de voz.webm', voice)).toMatchObject({ ok: true });
    const [sent] = await service.requests('/api/v1/conversations/');
    expect(sent.url).toBe(`/api/v1/conversations/${fixture.convOps}/attachments`);
    expect(sent.headers).toMatchObject({
      'content-type': 'application/octet-stream',
      'x-file-name': 'nota%20de%20voz.webm',
      'x-file-type': 'application/octet-stream',
      'x-voice-note': '1',
      'x-ai-consent': '1',
      'x-duration-ms': '1235',
      'x-waveform': '0.50,0.25,1.00',
      'x-brondix-client': 'web',
    });
    expect(sent.headers.authorization).toMatch(/^Bearer /);
  });

  it('a voice note without consent or levels sends neither header', async () => {
    await uploadOfSize(10, 'n.webm', { durationMs: 900, waveform: [] });
    const [sent] = await service.requests('/api/v1/conversations/');
    expect(Object.keys(sent.headers)).not.toContain('x-ai-consent');
    expect(Object.keys(sent.headers)).not.toContain('x-waveform');
  });
});

describe('video upload', () => {
  it('reports rising progress and sends the video headers', async () => {
    const result = await page.evaluate(async (conversationId) => {
      const seen: number[] = [];
      const blob = new Blob([new Uint8Array(24 * 1024 * 1024)], { type: 'application/octet-stream' });
      const a = await window.clientStore!.uploadVideo(conversationId, blob, { name: 'obra.mp4', durationMs: 5000.4, width: 1280, height: 0 }, {
        onProgress: (f) => seen.push(f),
      });
      return { kind: a.kind, seen };
    }, fixture.convOps);
    expect(result.kind).toBe('video');
    expect(result.seen.length).toBeGreaterThan(0);
    expect(result.seen.every((f, i) => f > 0 && f <= 1 && (i === 0 || f >= result.seen[i - 1]))).toBe(true);
    const [sent] = await service.requests('/api/v1/conversations/');
    expect(sent.headers).toMatchObject({ 'content-type': 'video/mp4', 'x-file-name': 'obra.mp4', 'x-duration-ms': '5000', 'x-width': '1280' });
    expect(Object.keys(sent.headers)).not.toContain('x-height');
  });

  it('an abort while the upload is under way rejects "canceled"; an aborted signal sends nothing', async () => {
    const { id: upload } = await service.script({ path: `/api/v1/conversations/${fixture.convOps}/videos`, hold: true });
    type Running = Window & { aborting?: { abort: () => void; outcome: Promise<string> } };
    const before = await page.evaluate(async (conversationId) => {
      const store = window.clientStore!;
      const settle = (p: Promise<unknown>) => p.then(() => 'resolved', (e: { status: number; code: string; message: string }) => `${e.status} ${e.code} ${e.message}`);
      const early = new AbortController();
      early.abort();
      const before = await settle(store.uploadVideo(conversationId, new Blob(['x'], { type: 'video/webm' }), { name: 'a.webm' }, { signal: early.signal }));
      const during = new AbortController();
      const outcome = settle(store.uploadVideo(conversationId, new Blob(['y'], { type: 'video/webm' }), { name: 'b.webm' }, { signal: during.signal }));
      (window as Running).aborting = { abort: () => during.abort(), outcome };
      return before;
    }, fixture.convOps);
    // The upload has reached the service and waits for its answer when it is aborted.
    await service.held(upload);
    const during = await page.evaluate(() => {
      const { abort, outcome } = (window as Running).aborting!;
      abort();
      return outcome;
    });
    await service.release(upload);
    expect({ before, during }).toEqual({ before: '0 canceled Cancelado', during: '0 canceled Cancelado' });
    expect((await service.requests('/api/v1/conversations/')).map((r) => r.headers['x-file-name'])).toEqual(['b.webm']);
  });
});

describe('private media', () => {
  it('a path with and without /api/v1 makes the same bearer GET and returns the bytes', async () => {
    const upload = await page.evaluate(async (conversationId) => {
      const a = await window.clientStore!.uploadAttachment(conversationId, new Blob(['contenido privado'], { type: 'text/plain' }), 'nota.txt');
      return a.url!;
    }, fixture.convOps);
    expect(upload.startsWith('/api/v1/')).toBe(true);
    await service.clearRequests();
    const texts = await page.evaluate(async (url) => {
      const store = window.clientStore!;
      return [await (await store.fetchBlob(url)).text(), await (await store.fetchBlob(url.slice('/api/v1'.length))).text()];
    }, upload);
    expect(texts).toEqual(['contenido privado', 'contenido privado']);
    const sent = await service.requests('/api/v1/');
    expect(sent.map((r) => [r.method, r.url, r.headers.authorization])).toEqual([
      ['GET', upload, sent[0].headers.authorization],
      ['GET', upload, sent[0].headers.authorization],
    ]);
    expect(sent[0].headers.authorization).toMatch(/^Bearer /);
  });

  it('a 404 on a chat\'s media makes that chat invisible before the rejection', async () => {
    await authControls(serviceUrl).makeChatPrivate(wa.personal, wa.chatBruno);
    const outcome = await page.evaluate(
      async ({ account, jid }) => {
        const store = window.clientStore!;
        const path = `/api/v1/whatsapp/media/${encodeURIComponent(account)}/${encodeURIComponent(jid)}/foto-1`;
        const visibleBefore = store.isWaChatVisible(account, jid);
        return store.fetchBlob(path).then(
          () => ({ ok: true }),
          (e: { status: number; code: string }) => ({
            status: e.status,
            code: e.code,
            visibleBefore,
            visibleAtRejection: store.isWaChatVisible(account, jid),
            inInbox: store.getState().data!.waInbox.some((c) => c.jid === jid),
          }),
        );
      },
      { account: wa.personal, jid: wa.chatBruno },
    );
    expect(outcome).toEqual({ status: 404, code: 'not_found', visibleBefore: true, visibleAtRejection: false, inInbox: false });
  });

  it('a download for a chat already hidden fails "wa_private" without a request', async () => {
    const outcome = await page.evaluate(
      async ({ account, jid }) => {
        const store = window.clientStore!;
        store.invalidateWaPrivacy({ type: 'wa.privacy', accountId: account, jids: [jid] });
        return store.fetchBlob(`/whatsapp/media/${account}/${jid}/x`).catch((e: { status: number; code: string; message: string }) => [e.status, e.code, e.message]);
      },
      { account: wa.personal, jid: wa.chatBruno },
    );
    expect(outcome).toEqual([404, 'wa_private', 'Archivo de WhatsApp no disponible.']);
    expect(await service.requests('/api/v1/whatsapp/media')).toEqual([]);
  });
});

describe('JSON members of file transfer', () => {
  it('asks for the play address and the storage figures', async () => {
    expect(await callMember(page, 'myStorage')).toMatchObject({ ok: true, value: { totalBytes: 0 } });
    expect(await callMember(page, 'videoPlayUrl', ['nope', true])).toMatchObject({ ok: false, status: 404 });
    expect((await service.requests('/api/v1/')).map((r) => r.url)).toEqual(['/api/v1/me/storage', '/api/v1/attachments/nope/play?download=1']);
  });
});
