// What the demo's chats carry beyond their messages: topics in the purchasing group, threads with
// replies Ana has not read yet, the links their messages shared (two of them saved by Ana), her
// reminders (some due, some coming) and her scheduled messages.

// The slices this layer fills.
import '../routes/message-requests.js';
import '../routes/links.js';
import '../routes/timed-requests.js';
import { defineDemoLayer, state } from '../state.js';
import { conversation } from '../records.js';
import { attachLinks, registerPreview } from '../link-records.js';
import { findConversation, seedConversation } from '../routes/messages.js';
import { chats, demoClock, demoId, who } from './base.js';

const DAY = 1440;

// [chat, n, name, icon, colour, the texts of its messages that belong to it]
const TOPICS = [
  ['compras', 1, 'Estibas', '📦', 'orange', ['estibas', 'Maderas del Valle']],
  ['compras', 2, 'Vinipel', '🧻', 'green', ['vinipel']],
  ['compras', 3, 'Presupuesto', '💰', 'violet', ['presupuesto']],
];

// [n, parent chat, seq of the parent message, name, members, Ana's unread, script [author, minutes ago, text]]
const THREADS = [
  [1, 'flota', 7, 'Cierre de La Línea', ['ana', 'bruno', 'mateo', 'julian'], 2, [
    ['bruno', 85, '¿Cuánto tiempo más nos toma por Ibagué?'],
    ['mateo', 70, 'Unas dos horas más, con el peaje de Gualanday.'],
    ['julian', 40, 'Revisen las llantas antes de salir: la vía está mojada.'],
  ]],
  [2, 'aduanas', 3, 'Inspección física', ['ana', 'carla', 'mariana', 'bruno'], 1, [
    ['carla', 2 * DAY - 20, 'Necesitamos a alguien de Andes en la inspección.'],
    ['ana', 2 * DAY - 40, 'Va Bruno con los documentos originales.'],
    ['mariana', 50, 'El inspector pidió también la lista de empaque.'],
  ]],
];

function layTopics() {
  for (const [chat, n, name, icon, color, words] of TOPICS) {
    const conversationId = chats[chat];
    const id = demoId('70000000', n);
    (state.messageExtras.topics[conversationId] ??= []).push({
      id, conversationId, name, icon, color, archivedAt: null, position: n - 1, createdBy: who.valentina,
    });
    for (const message of state.directory.messages[conversationId]) {
      if (words.some((word) => message.body.toLowerCase().includes(word.toLowerCase()))) message.topicId = id;
    }
  }
}

function layThreads(clock) {
  for (const [n, parentChat, parentSeq, name, memberKeys, unread, script] of THREADS) {
    const parent = findConversation(chats[parentChat]);
    const parentMessage = state.directory.messages[parent.id].find((m) => m.seq === parentSeq);
    const memberIds = memberKeys.map((key) => who[key]);
    const thread = conversation(demoId('7d000000', n), parent.kind === 'multi' ? 'multi' : 'group', name, parent.workspaceId, memberIds, {
      parentId: parent.id, parentMessageId: parentMessage.id, parentMessageSeq: parentSeq, deriveKind: 'thread',
      ...(parent.kind === 'multi' ? { level: parent.level } : {}),
    });
    state.directory.conversations.push(thread);
    const reads = Object.fromEntries(memberIds.map((id) => [id, id === who.ana ? script.length - unread : script.length]));
    seedConversation(thread, {
      messages: script.map(([author, minutesAgo, body]) => ({ authorId: who[author], body, createdAt: clock.ago(minutesAgo) })),
      reads,
    });
  }
}

// The previews the demo's links get, as the service would have fetched them.
const PREVIEWS = [
  ['https://www.youtube.com/watch?v=manejo-defensivo-5', { title: 'Manejo defensivo: cinco hábitos que salvan vidas', kind: 'video', provider: 'youtube', durationSec: 412 }],
  ['https://maderasdelvalle.test/fichas/estiba-1200x1000', { title: 'Ficha técnica: estiba de 1200 × 1000', description: 'Carga dinámica de 1.500 kg, madera de pino tratada.', kind: 'article' }],
  ['https://github.com/andes-logistica/app-conductores/releases', { title: 'App de conductores 4.3', kind: 'code', provider: 'github' }],
  ['https://docs.google.com/spreadsheets/d/nomina-andes-2026', { title: 'Calendario de pagos de nómina 2026', kind: 'doc', provider: 'google' }],
];
// Who saved which link (by a piece of its address), and whether they have seen it since.
const SAVED = [
  [who.ana, 'manejo-defensivo-5', false],
  [who.ana, 'maderasdelvalle.test', true],
  [who.bruno, 'manejo-defensivo-5', false],
  [who.bruno, 'app-conductores', false],
  [who.carla, 'manejo-defensivo-5', false],
];

/** Every web link of the demo's messages becomes a link record, as the service records them when sent. */
function layLinks(clock) {
  for (const [url, preview] of PREVIEWS) registerPreview(url, preview);
  for (const conv of state.directory.conversations) {
    for (const message of state.directory.messages[conv.id] ?? []) if (!message.linkPreview && !message.linkPreviews) attachLinks(conv, message);
  }
  SAVED.forEach(([userId, part, seen], i) => {
    const record = state.linkRecords.records.find((r) => r.url.includes(part));
    state.linkRecords.states.set(`${userId}:${record.id}`, { savedAt: clock.ago(DAY + i * 60), seenAt: seen ? clock.ago(DAY) : null });
  });
  const reading = (n, url, title, from, chat, minutesAgo, summary = null) => ({
    id: demoId('4ead0000', n), url, title, from, chat, summary, sharedAt: clock.ago(minutesAgo), host: new URL(url).hostname.replace(/^www\./, ''),
    source: 'whatsapp', seenAt: null,
  });
  state.reading.items.set(who.ana, [
    reading(1, 'https://www.portafolio.test/economia/fletes-terrestres-suben-2026', 'Los fletes terrestres suben 6 % en diciembre', 'Bruno Salazar', 'Bruno Salazar', 300,
      'El costo del transporte por carretera sube por los peajes y el combustible.'),
    reading(2, 'https://www.dian.test/aduanas/guia-importacion-contenedores', 'Guía de importación de contenedores', 'Textiles del Norte', 'Textiles del Norte', DAY),
    reading(3, 'https://www.youtube.com/watch?v=bodega-ordenada', 'Cinco claves de una bodega ordenada', 'Bruno Salazar', 'Bruno Salazar', 2 * DAY),
  ]);
}

function layTimed(clock) {
  const message = (chat, seq) => state.directory.messages[chats[chat]].find((m) => m.seq === seq);
  const reminder = (n, userId, chat, seq, note, remindAt, due) => {
    const id = demoId('4e000000', n);
    state.timed.reminders.set(id, {
      id, userId, conversationId: chats[chat], messageId: seq ? message(chat, seq).id : null, messageSeq: seq ?? null, note, remindAt,
      firedAt: due ? remindAt : null, doneAt: null,
    });
  };
  reminder(1, who.ana, 'camila', 4, 'Reenviar las facturas de la ruta Cali', clock.ago(30), true);
  reminder(2, who.ana, 'valentina', 4, 'Aprobar la orden de compra 2231', clock.ago(5), true);
  reminder(3, who.ana, 'general', 5, 'Confirmar si voy a la inspección', clock.later(180), false);
  reminder(4, who.ana, 'paula', 5, 'Llamar a Textiles del Norte por la entrega', clock.at(1, 9), false);
  reminder(5, who.bruno, 'flota', 6, 'Avisar a los clientes del jueves', clock.later(60), false);
  reminder(6, who.carla, 'aduanas', 4, 'Confirmar la inspección de las 7', clock.ago(15), true);

  const scheduled = (n, userId, chat, body, sendAt) => {
    const id = demoId('5c000000', n);
    state.timed.scheduled.set(id, { id, userId, conversationId: chats[chat], body, sendAt, mentions: [], replyTo: null, status: 'pending' });
  };
  scheduled(1, who.ana, 'anuncios', 'Recuerden: mañana no hay despachos antes de las 8 por el inventario.', clock.at(1, 7));
  scheduled(2, who.ana, 'paula', 'Paula, confírmale a Textiles del Norte el cupo del jueves.', clock.later(90));
  scheduled(3, who.bruno, 'flota', 'Buen viaje a todos; reporten al llegar.', clock.at(1, 5, 30));
  scheduled(4, who.carla, 'aduanas', 'Mariana, ¿ya salió el levante?', clock.at(1, 9));
}

defineDemoLayer(() => {
  const clock = demoClock();
  layTopics();
  layThreads(clock);
  layLinks(clock);
  layTimed(clock);
});
