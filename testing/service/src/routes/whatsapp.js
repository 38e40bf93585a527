// Linked WhatsApp accounts and their chats. A chat the account marked private, or any chat of an
// account that is no longer linked, is neither listed nor served: its paths answer 404.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { ids } from '../directory.js';
import { seedClock } from '../records.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';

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
  return { accounts, chats, messages };
}

defineSlice('whatsapp', seed);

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
  const { private: _private, ...rest } = c;
  return { ...rest, accountLabel: acc?.label ?? null, accountStatus: acc?.status ?? null };
}

function publicAccount(a) {
  const { ownerId: _owner, ...rest } = a;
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
    return { accounts: accountsOf(user.id).map(publicAccount), max: 3 };
  });

  app.get(`${API}/whatsapp/chats`, (req) => {
    const user = requireUser(req);
    const accountId = req.query.get('accountId');
    const category = req.query.get('category');
    const mine = new Set(accountsOf(user.id).map((a) => a.id));
    const visible = state.whatsapp.chats.filter(
      (c) => mine.has(c.accountId) && !c.private && (!accountId || c.accountId === accountId),
    );
    const categories = Object.fromEntries(
      CATEGORIES.map((k) => {
        const inCategory = visible.filter((c) => c.category === k);
        return [k, { total: inCategory.length, unread: inCategory.filter((c) => c.unread > 0).length }];
      }),
    );
    const chats = visible.filter((c) => !category || c.category === category).map(publicChat);
    return { chats, categories, next: null };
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
      const before = state.whatsapp.accounts.length;
      state.whatsapp.accounts = state.whatsapp.accounts.filter((a) => a.id !== req.params.accountId);
      if (state.whatsapp.accounts.length === before) throw fail(404, 'not_found', 'No such account');
      state.whatsapp.chats = state.whatsapp.chats.filter((c) => c.accountId !== req.params.accountId);
      return {};
    });
  }
}
