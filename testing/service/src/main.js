// The tolmur service double: REST under /api/v1 and socket.io at /api/socket.io, in memory, on loopback.
//   node src/main.js --port N [--web DIR] [--test] [--demo] [--https] [--token-ttl SECONDS]
// Prints "listening on http://127.0.0.1:<port>" once it accepts connections. With --https it makes a
// certificate for loopback first, prints "certificate <path of its PEM file>" and listens on https.
import { createServer } from 'node:http';
import { createServer as createTlsServer } from 'node:https';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Server as SocketServer } from 'socket.io';
import { AbortedBody, ApiFailure, Reply, decodeBody, errorReply, json, parseCookies, readBody, sendReply } from './http.js';
import { createRouter } from './router.js';
import { configureState } from './state.js';
import './demo/index.js';
import { logRequest } from './request-log.js';
import { passGate, scriptedReply, takeScript, readRateFor } from './scripts.js';
import { staticSite } from './static.js';
import { SHELL_PAGE_ORIGIN, handleCors } from './cors.js';
import { makeLoopbackCertificate } from './tls.js';
import registerTestControls from './routes/test-controls.js';
import registerAuth from './routes/auth.js';
import registerBootstrap from './routes/bootstrap.js';
import registerIdle from './routes/idle.js';
import registerWhatsapp from './routes/whatsapp.js';
import registerWhatsappChat from './routes/whatsapp-chat.js';
import registerMessages, { sendMessage } from './routes/messages.js';
import registerReads from './routes/reads.js';
import registerChats from './routes/chats.js';
import registerBootstrapOverrides from './routes/bootstrap-overrides.js';
import registerFiles from './routes/files.js';
import registerDrive from './routes/drive.js';
import registerCallRequests from './routes/call-requests.js';
import registerCallHistory from './routes/call-history.js';
import registerBookingPublic from './routes/booking-public.js';
import registerTaskRequests from './routes/task-requests.js';
import registerMessageRequests from './routes/message-requests.js';
import registerSearchMentions from './routes/search-mentions.js';
import registerTimedRequests from './routes/timed-requests.js';
import registerMeetingProviders from './routes/meeting-providers.js';
import registerMailRequests from './routes/mail-requests.js';
import registerQxSide from './routes/qx-side.js';
import registerMailShared from './routes/mail-shared.js';
import registerMailbox from './routes/mailbox.js';
import registerSettingsRequests from './routes/settings-requests.js';
import registerOrgRequests from './routes/org-requests.js';
import registerAppVersion from './routes/app-version.js';
import registerProfile from './routes/profile.js';
import registerAssistant from './routes/assistant.js';
import registerSigning from './routes/signing.js';
import registerTreeFixture from './routes/tree-fixture.js';
import registerQxDrafts from './routes/qx-drafts.js';
import registerBranches from './routes/branches.js';
import registerGifs from './routes/gifs.js';
import registerIntegrations from './routes/integrations.js';
import registerLinks from './routes/links.js';
import { setDefaultTokenTtl } from './sessions.js';
import { registerSocket } from './socket.js';

// Every feature's routes, one file each under routes/. Add new files to this list.
const FEATURE_ROUTES = [
  registerAuth, registerBootstrap, registerIdle, registerWhatsapp, registerWhatsappChat, registerMessages, registerReads, registerChats,
  registerBootstrapOverrides,
  registerFiles, registerDrive, registerCallRequests, registerTaskRequests, registerMessageRequests, registerSearchMentions, registerTimedRequests,
  registerMailbox, registerMailRequests, registerMailShared, registerSettingsRequests, registerOrgRequests, registerAppVersion, registerProfile, registerAssistant,
  registerSigning, registerMeetingProviders, registerCallHistory, registerTreeFixture, registerBookingPublic,
  registerQxDrafts, registerQxSide,
  registerBranches, registerGifs, registerIntegrations, registerLinks,
];

const here = dirname(fileURLToPath(import.meta.url));
const HARNESS_DIR = resolve(here, '../../../web/dist-harness');

function parseArgs(argv) {
  const options = { port: 8787, web: null, test: false, demo: false, https: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--port') options.port = Number(argv[++i]);
    else if (arg === '--web') options.web = resolve(argv[++i]);
    else if (arg === '--test') options.test = true;
    else if (arg === '--demo') options.demo = true;
    else if (arg === '--https') options.https = true;
    else if (arg === '--token-ttl') options.tokenTtl = Number(argv[++i]);
    else throw new Error(`unknown argument ${arg}`);
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('--port needs a number from 0 to 65535');
  }
  if (options.tokenTtl !== undefined && !(options.tokenTtl > 0)) {
    throw new Error('--token-ttl needs a number of seconds above 0');
  }
  return options;
}

let options;
try {
  options = parseArgs(process.argv.slice(2));
} catch (err) {
  console.error(`service double: ${err.message}`);
  console.error('usage: node src/main.js --port N [--web DIR] [--test] [--demo] [--https] [--token-ttl SECONDS]');
  process.exit(2);
}
let certificate = null;
if (options.https) {
  try {
    certificate = makeLoopbackCertificate();
  } catch (err) {
    console.error(`service double: ${err.message}`);
    process.exit(1);
  }
}
configureState({ demo: options.demo });
if (options.tokenTtl !== undefined) setDefaultTokenTtl(options.tokenTtl);

const router = createRouter();
const server = certificate ? createTlsServer({ key: certificate.key, cert: certificate.cert }) : createServer();
const io = new SocketServer(server, {
  path: '/api/socket.io',
  serveClient: false,
  cors: { origin: [SHELL_PAGE_ORIGIN], credentials: true },
});

// What every route file receives: the verbs of the router, the socket server, the run's options and
// `onReset(fn)` for what a test reset must undo beyond the state slices (open sockets, timers).
const resetHooks = [];
const app = { ...router, io, options, onReset: (fn) => resetHooks.push(fn), resetHooks };
if (options.test) registerTestControls(app);
for (const register of FEATURE_ROUTES) register(app);
// The socket channel stores messages through the same path as the REST post.
registerSocket(app, { sendMessage });

const site = options.web ? staticSite(options.web, '/') : null;
const harness = options.test && existsSync(HARNESS_DIR) ? staticSite(HARNESS_DIR, '/__harness/') : null;

function delay(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

async function handleApi(req, res, url) {
  const pathAndQuery = url.pathname + url.search;
  let body = null;
  let failure = null;
  const isTestControl = url.pathname.startsWith('/__test/');
  try {
    body = decodeBody(await readBody(req, isTestControl ? 0 : readRateFor(url.pathname)), req.headers['content-type']);
  } catch (err) {
    failure = err;
  }
  if (failure instanceof AbortedBody) {
    // Nobody is left to answer; the upload is only noted, and nothing of it is stored.
    if (options.test && !isTestControl) logRequest({ method: req.method, url: pathAndQuery, headers: req.headers, body: null, aborted: true });
    return;
  }
  if (options.test && !isTestControl) {
    const entry = logRequest({ method: req.method, url: pathAndQuery, headers: req.headers, body });
    res.once('finish', () => {
      entry.status = res.statusCode;
    });
  }
  if (failure) return sendReply(res, errorReply(failure.status ?? 400, failure.code ?? 'bad_request', failure.message));

  const script = isTestControl ? null : takeScript(req.method, pathAndQuery, url.pathname);
  if (script) {
    if (script.delayMs) await delay(script.delayMs);
    await passGate(script);
    if (script.drop) return req.socket.destroy();
    const reply = scriptedReply(script);
    if (reply) return sendReply(res, reply);
  }

  const found = router.match(req.method, url.pathname);
  if (!found) return sendReply(res, errorReply(404, 'not_found', `No route for ${req.method} ${url.pathname}`));
  if (found.allowed) return sendReply(res, errorReply(405, 'method_not_allowed', `Use ${found.allowed.join(', ')}`));

  const request = {
    method: req.method,
    path: url.pathname,
    url: pathAndQuery,
    query: url.searchParams,
    params: found.params,
    headers: req.headers,
    cookies: parseCookies(req.headers.cookie),
    body,
    raw: req,
  };
  try {
    const result = await found.handler(request, app);
    sendReply(res, result instanceof Reply ? result : json(result ?? {}));
  } catch (err) {
    if (err instanceof ApiFailure) return sendReply(res, errorReply(err.status, err.code, err.message, err.details));
    console.error(err);
    sendReply(res, errorReply(500, 'internal', 'Internal error'));
  }
}

server.on('request', async (req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  try {
    if (handleCors(req, res, url.pathname)) return;
    if (url.pathname.startsWith('/api/') || url.pathname.startsWith('/__test/')) {
      if (url.pathname.startsWith('/__test/') && !options.test) {
        return sendReply(res, errorReply(404, 'not_found', 'Test controls are off'));
      }
      return await handleApi(req, res, url);
    }
    if (harness && (url.pathname === '/__harness' || url.pathname.startsWith('/__harness/'))) {
      if (url.pathname === '/__harness') return sendReply(res, new Reply(301, undefined, { location: '/__harness/' }));
      if (await harness(req, res, url.pathname)) return;
    } else if (site && (await site(req, res, url.pathname))) {
      return;
    }
    sendReply(res, errorReply(404, 'not_found', 'Not found'));
  } catch (err) {
    console.error(err);
    sendReply(res, errorReply(500, 'internal', 'Internal error'));
  }
});

server.listen(options.port, '127.0.0.1', () => {
  if (certificate) console.log(`certificate ${certificate.certFile}`);
  console.log(`listening on ${certificate ? 'https' : 'http'}://127.0.0.1:${server.address().port}`);
});
server.on('error', (err) => {
  console.error(`service double: ${err.message}`);
  certificate?.remove();
  process.exit(1);
});
process.on('exit', () => certificate?.remove());

for (const signal of ['SIGTERM', 'SIGINT']) {
  process.on(signal, () => {
    io.close();
    server.close(() => process.exit(0));
    setTimeout(() => process.exit(0), 1000).unref();
  });
}
