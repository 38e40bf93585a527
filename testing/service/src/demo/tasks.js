// The demo's tasks: every stage, sub-tasks, comments, files and reviews, some late and some due today,
// many of them Ana's, and a purchasing group whose tickets come in through its intake with its own
// columns. Bruno finds his fleet tasks, Carla the customs ones of the shared chat.
import { defineDemoLayer, state } from '../state.js';
import { addInboxItem } from '../task-inbox.js';
import { makeIssue } from '../routes/task-requests.js';
import { findPerson } from '../directory.js';
import { chats, demoAttachment, demoClock, demoId, who } from './base.js';

const taskId = (n) => demoId('7a000000', n);
const DAY = 1440;

const COLUMNS = [
  { name: 'Proveedor', type: 'text' },
  { name: 'Prioridad', type: 'select', options: ['Alta', 'Media', 'Baja'] },
  { name: 'Monto', type: 'number' },
];
const INTAKE = { assigneeIds: [who.ana, who.valentina], status: 'open', fields: { Prioridad: 'Media' } };

/**
 * [n, chat, title, creator, assignees, status, due (days from today, null for none), made (minutes ago),
 *  extra fields of the record]
 */
const TASKS = [
  [1, 'compras', 'Aprobar la orden de compra 2231', 'valentina', ['ana'], 'open', 0, 3 * DAY,
    { fields: { Proveedor: 'Maderas del Valle', Prioridad: 'Alta', Monto: 18400000 } }],
  [2, 'compras', 'Cotizar 200 estibas de madera', 'ana', ['valentina'], 'in_progress', 2, 4 * DAY,
    { fields: { Proveedor: 'Maderas del Valle', Prioridad: 'Media' } }],
  [3, 'compras', 'Ticket #42 · Entrega incompleta de vinipel', 'valentina', ['ana', 'valentina'], 'open', 1, 200,
    { integrationId: demoId('1e000000', 1), externalId: '42', requestedBy: who.lucia,
      externalMeta: { Cliente: 'Empaques SAS', Contacto: 'compras@empaques.test', Prioridad: 'Alta' }, fields: { Prioridad: 'Alta', Proveedor: 'Empaques SAS' } }],
  [4, 'cierre', 'Enviar las facturas de peajes de la ruta Cali', 'camila', ['ana'], 'open', -2, 6 * DAY, {}],
  [5, 'cierre', 'Conciliar los viáticos de noviembre', 'camila', ['camila'], 'waiting', 3, 3 * DAY, { waitingOnOrgId: null }],
  [6, 'ops', 'Revisar la llanta del camión 12', 'ana', ['bruno'], 'done', -1, 2 * DAY, {}],
  [7, 'flota', 'Programar la capacitación de manejo defensivo', 'julian', ['bruno'], 'in_progress', 0, 5 * DAY, {}],
  [8, 'flota', 'Asignar la ruta de Pereira al camión 7', 'ana', ['bruno'], 'open', -1, 2 * DAY, {}],
  [9, 'general', 'Preparar la inspección de bomberos', 'santiago', ['ana', 'santiago'], 'in_progress', 4, 400, {}],
  [10, 'general', 'Plano de ubicaciones de la bodega norte', 'lucia', ['lucia'], 'done', -3, 5 * DAY,
    { review: 'approved', reviewBy: who.ana, reviewRequestedBy: who.lucia }],
  [11, 'general', 'Señalizar los pasillos de la bodega', 'ana', ['santiago'], 'cancelled', null, 4 * DAY, {}],
  [12, 'aduanas', 'Radicar los documentos del contenedor MSCU 448812', 'carla', ['ana', 'carla'], 'waiting', 0, 4 * DAY,
    { waitingOnOrgId: '0a000000-0000-4000-8000-000000000002' }],
  [13, 'sistemas', 'Actualizar la app de los escáneres a la versión 4.3', 'andres', ['andres'], 'in_progress', 1, DAY,
    { review: 'pending', reviewRequestedBy: who.andres }],
  [14, 'ops', 'Resumen semanal de despachos', 'bruno', ['ana'], 'open', 5, 2 * DAY, {}],
];

// Sub-tasks: [n, parent n, title, assignee, status]
const SUB_TASKS = [
  [21, 9, 'Revisar los extintores', 'santiago', 'done'],
  [22, 9, 'Despejar las salidas de emergencia', 'ana', 'open'],
  [23, 2, 'Pedir la ficha técnica de las estibas', 'valentina', 'done'],
  [24, 12, 'Pagar el levante en la DIAN', 'carla', 'open'],
];

// Comments: [task n, author, minutes ago, text]
const COMMENTS = [
  [1, 'valentina', 3 * DAY - 30, 'Adjunto la cotización; es la más baja de las tres.'],
  [1, 'lucia', 2 * DAY, 'El precio incluye el transporte hasta la bodega.'],
  [2, 'ana', 4 * DAY - 60, 'Que entreguen en cinco días como máximo.'],
  [3, 'lucia', 190, 'Llegaron 8 rollos de 12; el resto viene el jueves.'],
  [9, 'santiago', 380, 'Los bomberos vienen el lunes a las 9.'],
  [9, 'ana', 300, 'Los acompaño; tengan lista la lista de chequeo.'],
  [12, 'carla', 2 * DAY, 'La DIAN pidió inspección física para mañana.'],
  [13, 'andres', 300, 'Probado en dos escáneres; listo para revisión.'],
];

function lay() {
  const clock = demoClock();
  state.tasks.columns.set(chats.compras, COLUMNS);
  state.tasks.intake.set(chats.compras, INTAKE);
  const quote = demoAttachment(1, {
    ownerId: who.valentina, conversationId: chats.compras, name: 'cotizacion-maderas-del-valle.pdf', contentType: 'application/pdf',
    base64: Buffer.from('%PDF-1.4\n% cotización de estibas\n').toString('base64'),
  });
  const photo = demoAttachment(2, {
    ownerId: who.lucia, conversationId: chats.compras, name: 'recepcion-vinipel.txt', contentType: 'text/plain',
    base64: Buffer.from('8 rollos recibidos de 12.\n').toString('base64'),
  });
  const files = { 1: [quote.id], 3: [photo.id] };

  const add = (n, chat, title, creator, assigneeKeys, status, due, madeAgo, extra) => {
    const createdAt = clock.ago(madeAgo);
    const assigneeIds = assigneeKeys.map((key) => who[key]);
    const closed = status === 'done' || status === 'cancelled';
    const issue = makeIssue(findPerson(who[creator]), { title, attachmentIds: files[n] ?? [] }, {
      id: taskId(n), conversationId: chats[chat], ownerId: assigneeIds[0], assigneeIds, status, createdAt, updatedAt: createdAt,
      statusSince: clock.ago(Math.round(madeAgo / 2)), closedAt: closed ? clock.ago(Math.round(madeAgo / 2)) : null,
      dueDate: due === null ? null : clock.date(due), ...extra,
    });
    state.tasks.events.get(issue.id)[0].createdAt = createdAt;
    return issue;
  };
  for (const row of TASKS) add(...row);
  for (const [n, parent, title, assignee, status] of SUB_TASKS) {
    const of = state.tasks.issues.get(taskId(parent));
    const chat = Object.keys(chats).find((key) => chats[key] === of.conversationId);
    add(n, chat, title, Object.keys(who).find((key) => who[key] === of.createdBy), [assignee], status, null, DAY, { parentIssueId: of.id });
  }
  COMMENTS.forEach(([n, author, minutesAgo, body], i) => {
    const issue = state.tasks.issues.get(taskId(n));
    const attachmentIds = i === 0 ? files[1] : [];
    state.tasks.events.get(issue.id).push({
      id: demoId('7e000000', i + 1), kind: 'comment', actorId: who[author], createdAt: clock.ago(minutesAgo), payload: { body, attachmentIds, toClient: false },
    });
    issue.commentCount += 1;
  });
  const review = state.tasks.issues.get(taskId(13));
  review.reviewAt = clock.ago(300);
  state.tasks.events.get(review.id).push({ id: demoId('7e000000', 100), kind: 'review', actorId: who.andres, createdAt: review.reviewAt, payload: { to: 'pending' } });

  // What waits in the task inboxes, the oldest laid first so that the newest stands on top.
  const inbox = [
    [who.ana, 4, 'assigned', who.camila],
    [who.ana, 12, 'assigned', who.carla],
    [who.ana, 3, 'ticket', who.lucia],
    [who.ana, 1, 'assigned', who.valentina],
    [who.bruno, 7, 'assigned', who.julian],
    [who.bruno, 8, 'assigned', who.ana],
    [who.carla, 12, 'assigned', who.ana],
  ];
  for (const [userId, n, reason, actorId] of inbox) addInboxItem(userId, { issueId: taskId(n), reason, actorId });
}

defineDemoLayer(lay);
