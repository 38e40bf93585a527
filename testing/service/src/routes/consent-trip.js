// A provider's consent trip as the double plays it for meeting and mail connections: the start bound to
// the browser's proof challenge, the provider's page with "allow" and "cancel", its way back to the app
// with a receipt or an error, and the confirmation that takes the receipt once with the matching verifier.
import { createHash, randomBytes } from 'node:crypto';
import { fail, Reply } from '../http.js';
import { requireUser } from '../sessions.js';
import { escapeHtml, page } from './auth.js';
import { findPersonByEmail } from '../directory.js';
import { bodyOf, needText } from './feature-kit.js';

const PROOF_FORM = /^[A-Za-z0-9_-]{43}$/;
const challengeOf = (verifier) => createHash('sha256').update(verifier, 'ascii').digest('base64url');
const expired = () => page('Enlace vencido', '<p>Vuelve a conectar desde la app.</p>', 400);

/**
 * Routes under `base` (…/connect/confirm, …/connect/:provider, …/provider/:provider/consent and
 * …/callback). `trips()` gives the state's {flows, receipts} maps; `knownProvider` throws for an unknown
 * one; `title(provider)` heads the consent page; `backTo` is the app path the browser returns to, with
 * `backQuery` before the provider and its outcome; `connect(user, provider)` makes the connection and
 * answers the confirmation.
 */
export function registerConsentTrip(app, { base, trips, knownProvider, title, backTo, backQuery = {}, connect }) {
  const back = (query) => new Reply(302, undefined, { location: `${backTo}?${new URLSearchParams({ ...backQuery, ...query })}` });
  app.post(`${base}/connect/confirm`, (req) => {
    const user = requireUser(req);
    const { receipt, proofVerifier } = bodyOf(req);
    if (typeof receipt !== 'string' || typeof proofVerifier !== 'string') throw fail(400, 'invalid_request', 'receipt and proofVerifier are required');
    const trip = trips().receipts.get(receipt);
    if (!trip || trip.userId !== user.id) throw fail(400, 'invalid_receipt', 'Recibo no válido');
    trips().receipts.delete(receipt);
    if (!PROOF_FORM.test(proofVerifier) || challengeOf(proofVerifier) !== trip.challenge) {
      throw fail(400, 'proof_mismatch', 'Vuelve a conectar la cuenta desde este navegador.');
    }
    return connect(user, trip.provider);
  });
  app.post(`${base}/connect/:provider`, (req) => {
    const user = requireUser(req);
    const provider = knownProvider(req.params.provider);
    const challenge = needText(bodyOf(req), 'proofChallenge', 200);
    if (!PROOF_FORM.test(challenge)) throw fail(400, 'invalid_request', 'proofChallenge is 43 base64url characters');
    const flow = randomBytes(16).toString('base64url');
    trips().flows.set(flow, { userId: user.id, provider, challenge });
    return { url: `${base}/provider/${provider}/consent?flow=${flow}` };
  });
  app.get(`${base}/provider/:provider/consent`, (req) => {
    const flow = req.query.get('flow') ?? '';
    if (!trips().flows.has(flow)) return expired();
    const callback = `${base}/provider/${encodeURIComponent(req.params.provider)}/callback?flow=${encodeURIComponent(flow)}`;
    return page(
      title(req.params.provider),
      `<p><a id="allow" href="${escapeHtml(callback)}">Permitir</a></p><p><a id="cancel" href="${escapeHtml(`${callback}&cancel=1`)}">Cancelar</a></p>`,
    );
  });
  app.get(`${base}/provider/:provider/callback`, (req) => {
    const provider = req.params.provider;
    const flowId = req.query.get('flow') ?? '';
    const flow = trips().flows.get(flowId);
    if (!flow || flow.provider !== provider) return expired();
    trips().flows.delete(flowId);
    if (req.query.get('cancel')) return back({ provider, error: 'cancelled' });
    const receipt = randomBytes(32).toString('base64url');
    trips().receipts.set(receipt, flow);
    return back({ provider, receipt });
  });
}

/** The test control that puts a person's account of a provider in {status} without the consent trip. */
export function registerConnectionControl(app, path, { knownProvider, connectionsOf }) {
  app.post(path, (req) => {
    const { email, provider, status = 'active' } = req.body ?? {};
    const person = findPersonByEmail(email);
    if (!person) throw fail(404, 'not_found', 'No such person');
    knownProvider(provider);
    if (status === 'none') connectionsOf(person.id).delete(provider);
    else connectionsOf(person.id).set(provider, status);
    return { ok: true };
  });
}
