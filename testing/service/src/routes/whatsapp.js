// Linked WhatsApp accounts and their chats. A chat the account marked private, or any chat of an
// account that is no longer linked, is neither listed nor served: its paths answer 404.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { ids } from '../directory.js';
import { seedClock } from '../records.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { encodePng } from '../png.js';

const API = '/api/v1';

export const waIds = {
  anaPersonal: 'wa-ana-personal',
  anaBusiness: 'wa-ana-business',
  chatBruno: '573001112233@s.whatsapp.net',
  chatFamilia: '120363040000000001@g.us',
  chatCliente: '573104445566@s.whatsapp.net',
  chatProveedor: '573207778899@s.whatsapp.net',
};

const CATEGORIES = ['trabajo', 'clientes', 'familia', 'amigos', 'comunidad', 'otros'];

function account(id, ownerId, label, kind, phone) {
  return {
    id,
    ownerId,
    label,
    kind,
    platform: kind === 'business' ? 'smba' : 'android',
    phone,
    pushName: label,
    status: 'connected',
    lastError: null,
    pairingCode: null,
    qr: null,
    privacyReady: true,
    sendEnabled: true,
    integrationsEnabled: kind === 'business',
  };
}

function chat(at, accountId, jid, name, category, extra = {}) {
  return {
    accountId,
    jid,
    name,
    isGroup: jid.endsWith('@g.us'),
    participants: jid.endsWith('@g.us') ? 6 : 2,
    description: null,
    category,
    categoryManual: false,
    hidden: false,
    pinned: false,
    inboxPlace: null,
    inboxPinnedAt: null,
    unread: 0,
    lastMessageAt: at(30),
    lastPreview: '',
    linkedConversationId: null,
    integrationsShared: false,
    readingList: false,
    private: false,
    ...extra,
    // What the organizer would pick: a category chosen by hand returns to it when cleared.
    suggestedCategory: extra.suggestedCategory ?? category,
  };
}

function waMessage(at, jid, n, fromMe, author, body, minutesAgo) {
  return { id: `${jid.split('@')[0]}-${n}`, fromMe, author, body, sentAt: at(minutesAgo), media: null };
}

function seed({ demo }) {
  const at = seedClock(demo);
  const { anaPersonal, anaBusiness, chatBruno, chatFamilia, chatCliente, chatProveedor } = waIds;
  const accounts = [
    account(anaPersonal, ids.ana, 'Ana personal', 'personal', '573009998877'),
    account(anaBusiness, ids.ana, 'Andes ventas', 'business', '573016665544'),
  ];
  const chats = [
    chat(at, anaPersonal, chatBruno, 'Bruno Salazar', 'trabajo', {
      inboxPlace: 'dms', unread: 2, lastPreview: '¿Ya salió el camión?', lastMessageAt: at(12),
    }),
    chat(at, anaPersonal, chatFamilia, 'Familia Restrepo', 'familia', { lastPreview: 'Foto del almuerzo' }),
    chat(at, anaBusiness, chatCliente, 'Textiles del Norte', 'clientes', {
      inboxPlace: 'groups', unread: 1, lastPreview: 'Necesitamos cotización', lastMessageAt: at(45),
    }),
    chat(at, anaBusiness, chatProveedor, 'Empaques SAS', 'otros', { lastPreview: 'Factura enviada' }),
  ];
  const messages = {
    [chatBruno]: [
      waMessage(at, chatBruno, 1, false, 'Bruno Salazar', 'Hola Ana', 20),
      waMessage(at, chatBruno, 2, false, 'Bruno Salazar', '¿Ya salió el camión?', 12),
    ],
    [chatFamilia]: [waMessage(at, chatFamilia, 1, false, 'Mamá', 'Foto del almuerzo', 120)],
    [chatCliente]: [waMessage(at, chatCliente, 1, false, 'Textiles del Norte', 'Necesitamos cotización', 45)],
    [chatProveedor]: [waMessage(at, chatProveedor, 1, true, 'Ana Restrepo', 'Factura enviada', 300)],
  };
  return { accounts, chats, messages, max: 3, created: 0 };
}

defineSlice('whatsapp', seed);

const STATUSES = ['pending', 'qr', 'connected', 'reconnecting', 'expired', 'logged_out', 'error'];

const digits = (text) => text.replace(/\D/g, '');
const fold = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().trim();

/** Pinned first, then newest first, then by account and chat id: the order of the client's lists. */
function chatOrder(a, b) {
  if (Boolean(a.pinned) !== Boolean(b.pinned)) return a.pinned ? -1 : 1;
  const at = (c) => Date.parse(c.lastMessageAt ?? '') || 0;
  if (at(a) !== at(b)) return at(b) - at(a);
  const key = (c) => `${c.accountId}\u0000${c.jid}`;
  return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
}

/** A small black-and-white checkerboard standing in for the QR code, as a data address. */
function qrPicture() {
  const side = 21;
  const rows = [];
  for (let y = 0; y < side; y += 1) {
    const row = [0];
    for (let x = 0; x < side; x += 1) row.push(...((x + y) % 2 ? [0, 0, 0] : [255, 255, 255]));
    rows.push(...row);
  }
  return `data:image/png;base64,${encodePng(side, side, 3, Buffer.from(rows)).toString('base64')}`;
}

function unlink(accountId) {
  const before = state.whatsapp.accounts.length;
  state.whatsapp.accounts = state.whatsapp.accounts.filter((a) => a.id !== accountId);
  state.whatsapp.chats = state.whatsapp.chats.filter((c) => c.accountId !== accountId);
  return state.whatsapp.accounts.length < before;
}

function ownAccount(user, accountId) {
  const found = accountsOf(user.id).find((a) => a.id === accountId);
  if (!found) throw fail(404, 'not_found', 'Cuenta de WhatsApp no encontrada');
  return found;
}

const INBOX_PLACES = [null, 'groups', 'dms'];

/** Applies a chat PATCH body field by field; a category set by hand sticks until it is cleared. */
export function applyChatPatch(c, body) {
  const flag = (field) => {
    if (!(field in body)) return;
    if (typeof body[field] !== 'boolean') throw fail(400, 'invalid_request', `${field} is a boolean`);
    c[field] = body[field];
  };
  if ('category' in body) {
    if (body.category !== null && !CATEGORIES.includes(body.category)) throw fail(400, 'invalid_request', `category is one of ${CATEGORIES.join(', ')} or null`);
    c.category = body.category ?? c.suggestedCategory;
    c.categoryManual = body.category !== null;
  }
  ['pinned', 'hidden', 'integrationsShared', 'readingList'].forEach(flag);
  if ('linkedConversationId' in body) {
    if (body.linkedConversationId !== null && typeof body.linkedConversationId !== 'string') throw fail(400, 'invalid_request', 'linkedConversationId is an id or null');
    c.linkedConversationId = body.linkedConversationId;
  }
  if ('inboxPinned' in body) c.inboxPinnedAt = body.inboxPinned ? new Date().toISOString() : null;
  if ('inboxPlace' in body) {
    if (!INBOX_PLACES.includes(body.inboxPlace)) throw fail(400, 'invalid_request', 'inboxPlace is groups, dms or null');
    c.inboxPlace = body.inboxPlace;
  }
}

function accountsOf(userId) {
  return state.whatsapp.accounts.filter((a) => a.ownerId === userId);
}

export function servedChat(userId, accountId, jid) {
  const owned = accountsOf(userId).some((a) => a.id === accountId);
  const found = state.whatsapp.chats.find((c) => c.accountId === accountId && c.jid === jid);
  return owned && found && !found.private ? found : null;
}

export function publicChat(c) {
  const acc = state.whatsapp.accounts.find((a) => a.id === c.accountId);
  const { private: _private, suggestedCategory: _suggested, ...rest } = c;
  return { ...rest, accountLabel: acc?.label ?? null, accountStatus: acc?.status ?? null };
}

function publicAccount(a) {
  const { ownerId: _owner, pairPhone: _pairPhone, ...rest } = a;
  const chats = state.whatsapp.chats.filter((c) => c.accountId === a.id && !c.private);
  return {
    ...rest,
    chats: chats.filter((c) => !c.isGroup).length,
    groups: chats.filter((c) => c.isGroup).length,
  };
}

/** The chats of a user's accounts that the bootstrap places in the conversation lists. */
export function waInboxFor(userId) {
  const mine = new Set(accountsOf(userId).map((a) => a.id));
  return state.whatsapp.chats
    .filter((c) => mine.has(c.accountId) && c.inboxPlace && !c.hidden && !c.private)
    .map(publicChat);
}

export default function registerWhatsapp(app) {
  app.get(`${API}/whatsapp/accounts`, (req) => {
    const user = requireUser(req);
    return { accounts: accountsOf(user.id).map(publicAccount), max: state.whatsapp.max };
  });

  app.post(`${API}/whatsapp/accounts`, (req) => {
    const user = requireUser(req);
    const { label, kind, pairPhone } = req.body ?? {};
    if (typeof label !== 'string' || !label.trim() || label.length > 60) throw fail(400, 'invalid_request', 'label holds 1 to 60 characters');
    if (kind !== 'personal' && kind !== 'business') throw fail(400, 'invalid_request', 'kind is personal or business');
    if (pairPhone !== null && pairPhone !== undefined && (typeof pairPhone !== 'string' || digits(pairPhone).length < 8)) {
      throw fail(400, 'invalid_phone', 'pairPhone needs at least 8 digits');
    }
    if (accountsOf(user.id).length >= state.whatsapp.max) throw fail(409, 'conflict', 'No more accounts may be linked');
    state.whatsapp.created += 1;
    const linked = {
      ...account(`wa-${user.id}-${state.whatsapp.created}`, user.id, label.trim(), kind, null),
      platform: null,
      pushName: null,
      status: 'pending',
      privacyReady: false,
      sendEnabled: false,
      integrationsEnabled: false,
      pairPhone: pairPhone ? digits(pairPhone) : null,
    };
    state.whatsapp.accounts.push(linked);
    publishAccountEvent(user.id, { type: 'whatsapp.updated' });
    return publicAccount(linked);
  });

  app.post(`${API}/whatsapp/accounts/:accountId/relink`, (req) => {
    const user = requireUser(req);
    const found = ownAccount(user, req.params.accountId);
    const pairPhone = req.body?.pairPhone ?? null;
    if (pairPhone !== null && (typeof pairPhone !== 'string' || digits(pairPhone).length < 8)) throw fail(400, 'invalid_phone', 'pairPhone needs at least 8 digits');
    Object.assign(found, { status: 'pending', qr: null, pairingCode: null, lastError: null, pairPhone: pairPhone ? digits(pairPhone) : null });
    publishAccountEvent(user.id, { type: 'whatsapp.updated' });
    return publicAccount(found);
  });

  app.patch(`${API}/whatsapp/accounts/:accountId`, (req) => {
    const user = requireUser(req);
    const found = ownAccount(user, req.params.accountId);
    const body = req.body ?? {};
    for (const field of ['sendEnabled', 'integrationsEnabled']) {
      if (!(field in body)) continue;
      if (typeof body[field] !== 'boolean') throw fail(400, 'invalid_request', `${field} is a boolean`);
      found[field] = body[field];
    }
    publishAccountEvent(user.id, { type: 'whatsapp.updated' });
    return publicAccount(found);
  });

  app.delete(`${API}/whatsapp/accounts/:accountId`, (req) => {
    const user = requireUser(req);
    ownAccount(user, req.params.accountId);
    unlink(req.params.accountId);
    publishAccountEvent(user.id, { type: 'whatsapp.updated' });
    return { ok: true };
  });

  app.get(`${API}/whatsapp/chats`, (req) => {
    const user = requireUser(req);
    const q = req.query;
    const accountId = q.get('accountId');
    const category = q.get('category');
    const folded = fold(q.get('q') ?? '');
    const mine = new Set(accountsOf(user.id).map((a) => a.id));
    const visible = state.whatsapp.chats.filter(
      (c) =>
        mine.has(c.accountId) &&
        !c.private &&
        (!accountId || c.accountId === accountId) &&
        (q.get('hidden') === '1' || !c.hidden) &&
        (q.get('groups') !== '1' || c.isGroup) &&
        (!folded || fold(c.name ?? '').includes(folded) || fold(c.lastPreview ?? '').includes(folded)),
    );
    const categories = Object.fromEntries(
      CATEGORIES.map((k) => {
        const inCategory = visible.filter((c) => c.category === k);
        return [k, { total: inCategory.length, unread: inCategory.filter((c) => c.unread > 0).length }];
      }),
    );
    const listed = visible.filter((c) => !category || c.category === category).sort(chatOrder);
    const limit = Math.min(Math.max(Number(q.get('limit')) || 200, 1), 500);
    const from = Math.max(Number(q.get('cursor')) || 0, 0);
    const page = listed.slice(from, from + limit);
    return { chats: page.map(publicChat), categories, next: from + limit < listed.length ? String(from + limit) : null };
  });

  app.post(`${API}/whatsapp/organize`, (req) => {
    const user = requireUser(req);
    const mine = new Set(accountsOf(user.id).map((a) => a.id));
    let changed = 0;
    for (const c of state.whatsapp.chats) {
      if (!mine.has(c.accountId) || c.private || c.categoryManual || c.category === c.suggestedCategory) continue;
      c.category = c.suggestedCategory;
      changed += 1;
    }
    if (changed) publishAccountEvent(user.id, { type: 'whatsapp.updated' });
    return { changed };
  });

  app.get(`${API}/whatsapp/chats/:accountId/:jid/messages`, (req) => {
    const user = requireUser(req);
    const found = servedChat(user.id, req.params.accountId, req.params.jid);
    if (!found) throw fail(404, 'not_found', 'Chat no disponible');
    const limit = Math.min(Math.max(Number(req.query.get('limit')) || 80, 1), 200);
    return { messages: (state.whatsapp.messages[found.jid] ?? []).slice(-limit) };
  });

  if (app.options.test) {
    // The account marks a chat private: it leaves every list and its paths answer 404.
    app.post('/__test/whatsapp/chats/:accountId/:jid/private', (req) => {
      const found = state.whatsapp.chats.find((c) => c.accountId === req.params.accountId && c.jid === req.params.jid);
      if (!found) throw fail(404, 'not_found', 'No such chat');
      found.private = req.body?.private !== false;
      return publicChat(found);
    });
    // The account's owner hears that the privacy of some of its chats (`jids`), or of all of them
    // (`reset`), changed: {accountId, jids?, reset?}.
    app.post('/__test/whatsapp/privacy', (req) => {
      const { accountId, jids, reset } = req.body ?? {};
      const owner = state.whatsapp.accounts.find((a) => a.id === accountId)?.ownerId;
      if (!owner) throw fail(404, 'not_found', 'No such account');
      const event = { type: 'wa.privacy', accountId, ...(Array.isArray(jids) ? { jids } : {}), ...(reset ? { reset: true } : {}) };
      publishAccountEvent(owner, event);
      return event;
    });
    // The account is unlinked: it leaves /whatsapp/accounts and its chats are no longer served.
    app.post('/__test/whatsapp/accounts/:accountId/unlink', (req) => {
      if (!unlink(req.params.accountId)) throw fail(404, 'not_found', 'No such account');
      return {};
    });
    // The linking goes on as the phone would take it: {status, pairingCode?, lastError?, privacyReady?,
    // phone?, pushName?, platform?}. A "qr" status without a pairing code carries a QR picture; the
    // owner hears `whatsapp.updated`.
    app.post('/__test/whatsapp/accounts/:accountId/state', (req) => {
      const found = state.whatsapp.accounts.find((a) => a.id === req.params.accountId);
      if (!found) throw fail(404, 'not_found', 'No such account');
      const body = req.body ?? {};
      if (body.status && !STATUSES.includes(body.status)) throw fail(400, 'invalid_request', `status is one of ${STATUSES.join(', ')}`);
      for (const field of ['status', 'pairingCode', 'lastError', 'privacyReady', 'phone', 'pushName', 'platform']) {
        if (field in body) found[field] = body[field];
      }
      if ('status' in body) {
        const code = body.status === 'qr' ? (found.pairingCode ?? null) : null;
        found.pairingCode = code;
        found.qr = body.status === 'qr' && !code ? qrPicture() : null;
      }
      publishAccountEvent(found.ownerId, { type: 'whatsapp.updated' });
      return publicAccount(found);
    });
    // How many accounts a user may link: {max}.
    app.post('/__test/whatsapp/max', (req) => {
      state.whatsapp.max = Number(req.body?.max);
      return { max: state.whatsapp.max };
    });
    // Chats the account's phone brings: {chats: [fields of a chat with accountId, jid, name, category]}
    // or {accountId, count, prefix?} for that many direct chats a minute apart.
    app.post('/__test/whatsapp/chats', (req) => {
      const at = seedClock(false);
      const body = req.body ?? {};
      const made = Array.isArray(body.chats)
        ? body.chats.map((c) => chat(at, c.accountId, c.jid, c.name ?? null, c.category ?? 'otros', c))
        : Array.from({ length: Number(body.count) || 0 }, (_, n) =>
            chat(at, body.accountId, `57${String(n).padStart(10, '0')}@s.whatsapp.net`, `${body.prefix ?? 'Chat'} ${n + 1}`, 'otros', { lastMessageAt: at(n + 1) }),
          );
      const key = (c) => `${c.accountId}:${c.jid}`;
      const fresh = new Set(made.map(key));
      state.whatsapp.chats = [...state.whatsapp.chats.filter((c) => !fresh.has(key(c))), ...made];
      return { chats: made.map(publicChat) };
    });
  }
}
