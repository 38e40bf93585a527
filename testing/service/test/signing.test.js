// The double's signing routes: real signed PDFs, refusals read from the bytes, one reply per
// clientMessageId, saved signatures and the pages of signing records.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { beforeEach, describe, it } from 'node:test';
import { PDFDocument } from 'pdf-lib';
import { findPerson, findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerFiles from '../src/routes/files.js';
import registerSigning from '../src/routes/signing.js';
import { messagesOf } from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
const app = { ...router, options: { test: true } };
registerFiles(app);
registerSigning(app);
const bearers = {};

async function ask(method, url, { who = 'ana', body, headers = {} } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  const all = { ...headers, ...(who ? { authorization: `Bearer ${bearers[who]}` } : {}) };
  return found.handler({ params: found.params, body, headers: all, query: parsed.searchParams, raw: { socket: { destroy() {} } } });
}

async function failure(run) {
  try {
    await run();
  } catch (error) {
    return [error.status, error.code];
  }
  assert.fail('no failure');
}

// A 2×1 PNG.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGNgYPj/n4GBgQEAEAAB/6o4P1wAAAAASUVORK5CYII=', 'base64');

const saveSignature = (headers = {}) =>
  ask('POST', '/api/v1/me/signatures', { body: PNG, headers: { 'content-type': 'image/png', 'x-signature-kind': 'signature', 'x-signature-source': 'drawn', ...headers } });

const fixture = (kind) => ask('POST', '/__test/pdf', { body: { kind, ownerId: ids.bruno, conversationId: ids.convOps } });

function signBody(signatureId, fields = {}) {
  return { clientMessageId: 'cmid-0000000001', body: ' firmado ', stamp: true, certificate: true, timeZone: 'America/Bogota', placements: [{ page: 2, x: 0.1, y: 0.2, w: 0.3, h: 0.1, type: 'signature', signatureId }, { page: 1, x: 0.5, y: 0.5, w: 0.2, h: 0.03, type: 'text', text: '15/12/2026' }], ...fields };
}

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['bruno', 'bruno@andes.test']]) {
    bearers[who] = openSession(findPersonByEmail(email).id, { platform: 'web' }).tokens.accessToken;
  }
});

describe('signing', () => {
  it('writes a signed PDF with a record page, posts it once as a reply and keeps its record', async () => {
    const signature = await saveSignature();
    const pdf = await fixture('two-pages');
    const first = await ask('POST', `/api/v1/attachments/${pdf.id}/sign`, { body: signBody(signature.id) });
    const again = await ask('POST', `/api/v1/attachments/${pdf.id}/sign`, { body: signBody(signature.id) });
    assert.equal(again.attachment.id, first.attachment.id);
    const posted = messagesOf(ids.convOps).filter((m) => m.attachments.some((a) => a.id === first.attachment.id));
    assert.equal(posted.length, 1);
    assert.equal(posted[0].body, 'firmado');
    const bytes = (await ask('GET', first.attachment.url)).body;
    assert.equal((await PDFDocument.load(bytes)).getPageCount(), 3);
    assert.equal(first.attachment.signing.signedSha256, createHash('sha256').update(bytes).digest('hex'));
    assert.equal(first.attachment.signing.signerName, 'Ana Restrepo');
    const { signings, total } = await ask('GET', '/api/v1/me/signings');
    assert.equal(total, 1);
    assert.deepEqual([signings[0].marks, signings[0].signatureMarks, signings[0].pagesMarked, signings[0].requestedByName], [2, 1, 2, findPerson(ids.bruno).name]);
    assert.equal(signings[0].attachment.id, first.attachment.id);
  });

  it('refuses encrypted input, and a certificate signature unless told to break it', async () => {
    const signature = await saveSignature();
    const encrypted = await fixture('encrypted');
    assert.deepEqual(await ask('GET', `/api/v1/attachments/${encrypted.id}/sign-info`), { signing: null, hasDigitalSignature: false, encrypted: true });
    assert.deepEqual(await failure(() => ask('POST', `/api/v1/attachments/${encrypted.id}/sign`, { body: signBody(signature.id) })), [422, 'encrypted']);
    const digital = await fixture('digital');
    assert.equal((await ask('GET', `/api/v1/attachments/${digital.id}/sign-info`)).hasDigitalSignature, true);
    assert.deepEqual(await failure(() => ask('POST', `/api/v1/attachments/${digital.id}/sign`, { body: signBody(signature.id) })), [409, 'has_digital_signature']);
    const accepted = await ask('POST', `/api/v1/attachments/${digital.id}/sign`, { body: signBody(signature.id, { acceptBreakingSignatures: true }) });
    assert.ok(accepted.attachment.signing);
  });

  it('gives each saved signature its kind and size, and refuses a 13th', async () => {
    for (let i = 0; i < 12; i += 1) await saveSignature({ 'x-signature-kind': i % 2 ? 'initials' : 'signature' });
    const { signatures } = await ask('GET', '/api/v1/me/signatures');
    assert.deepEqual([signatures.length, signatures[1].kind, signatures[0].width, signatures[0].height], [12, 'initials', 2, 1]);
    assert.deepEqual(await failure(() => saveSignature()), [409, 'too_many_signatures']);
  });

  it('pages signing records newest first with a cursor and the total', async () => {
    const records = Array.from({ length: 35 }, (_, i) => ({ ref: `R${i}`, documentName: i % 5 ? 'acta.pdf' : 'contrato.pdf', signedAt: new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString() }));
    await ask('POST', '/__test/signings', { body: { userId: state.directory.people.find((p) => p.name === 'Ana Restrepo').id, records } });
    const first = await ask('GET', '/api/v1/me/signings?limit=30');
    assert.deepEqual([first.signings.length, first.signings[0].ref, first.total, first.signings[0].attachment], [30, 'R34', 35, null]);
    const second = await ask('GET', `/api/v1/me/signings?limit=30&before=${encodeURIComponent(first.nextBefore)}`);
    assert.deepEqual([second.signings.map((r) => r.ref), second.nextBefore], [['R4', 'R3', 'R2', 'R1', 'R0'], undefined]);
    assert.equal((await ask('GET', '/api/v1/me/signings?q=contrato')).total, 7);
  });
});
