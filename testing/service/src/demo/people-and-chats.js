// The lived-in company a demo run (`--demo`) opens on: more people of both organizations with their
// availability, a new space, and direct chats and groups with a few days of history in both
// directions, some of it unread, two messages naming Ana. Laid over the test fixture, whose ids stay.
// Everything is written out here, so every run seeds the same; only the times follow the clock.
import { conversation, message, person } from '../records.js';

const ANA = '0b000000-0000-4000-8000-000000000001';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const CARLA = '0b000000-0000-4000-8000-000000000003';
const DIEGO = '0b000000-0000-4000-8000-000000000004';
const ORG_ANDES = '0a000000-0000-4000-8000-000000000001';
const ORG_CARIBE = '0a000000-0000-4000-8000-000000000002';
const WS_ANDES = '0c000000-0000-4000-8000-000000000001';
const WS_PUERTO = '0c000000-0000-4000-8000-000000000002';
const WS_NORTE = '0c000000-0000-4000-8000-000000000101';

const DAY = 1440;
export const personId = (n) => `0b000000-0000-4000-8000-0000000001${String(n).padStart(2, '0')}`;
export const conversationId = (n) => `0d000000-0000-4000-8000-0000000001${String(n).padStart(2, '0')}`;
// The fixture's message ids repeat across conversations; the demo's are unique.
const messageId = (n, seq) => `1a000000-0000-4000-81${String(n).padStart(2, '0')}-${String(seq).padStart(12, '0')}`;

// Short names the scripts below use for their authors.
export const who = {
  ana: ANA,
  bruno: BRUNO,
  carla: CARLA,
  diego: DIEGO,
  lucia: personId(1),
  mateo: personId(2),
  valentina: personId(3),
  santiago: personId(4),
  camila: personId(5),
  andres: personId(6),
  paula: personId(7),
  julian: personId(8),
  sofia: personId(9),
  mariana: personId(10),
};

// [short name, full name, e-mail, organization, title, area, availability mode, hours it lasts]
const PEOPLE = [
  ['lucia', 'Lucía Fernández', 'lucia@andes.test', ORG_ANDES, 'Analista de inventario', 'Operaciones', 'available'],
  ['mateo', 'Mateo Gómez', 'mateo@andes.test', ORG_ANDES, 'Conductor líder', 'Flota', 'busy', 3],
  ['valentina', 'Valentina Rojas', 'valentina@andes.test', ORG_ANDES, 'Compradora', 'Compras', 'focus', 2],
  ['santiago', 'Santiago Herrera', 'santiago@andes.test', ORG_ANDES, 'Jefe de bodega', 'Bodega Norte', 'available'],
  ['camila', 'Camila Vargas', 'camila@andes.test', ORG_ANDES, 'Contadora', 'Finanzas', 'dnd', 1],
  ['andres', 'Andrés Castillo', 'andres@andes.test', ORG_ANDES, 'Soporte de sistemas', 'Sistemas', 'available'],
  ['paula', 'Paula Moreno', 'paula@andes.test', ORG_ANDES, 'Servicio al cliente', 'Comercial', 'available'],
  ['julian', 'Julián Torres', 'julian@andes.test', ORG_ANDES, 'Seguridad vial', 'Flota', 'rest', 72],
  ['sofia', 'Sofía Ramírez', 'sofia@andes.test', ORG_ANDES, 'Talento humano', 'Administración', 'busy'],
  ['mariana', 'Mariana Pérez', 'mariana@caribe.test', ORG_CARIBE, 'Comercio exterior', 'Importaciones', 'available'],
];
// Availability of people the fixture already has.
const FIXTURE_AVAILABILITY = [['bruno', 'busy', 1], ['carla', 'focus', 4]];

const ANDES_KEYS = PEOPLE.filter(([, , , org]) => org === ORG_ANDES).map(([key]) => key);
const ANDES_PEOPLE = ANDES_KEYS.map((key) => who[key]);

/**
 * The conversations Ana finds: [number, kind, name, workspace, members, unread for Ana, script], the
 * script as [author, minutes ago, text], oldest first. Ana's marker leaves the last `unread` unread.
 */
const CONVERSATIONS = [
  [1, 'direct', null, null, ['ana', 'lucia'], 2, [
    ['lucia', 6 * DAY, 'Ana, ¿tienes el conteo cíclico de la semana pasada?'],
    ['ana', 6 * DAY - 20, 'Te lo paso en la tarde.'],
    ['ana', 6 * DAY - 200, 'Listo, quedó en la carpeta de inventario.'],
    ['lucia', 2 * DAY, 'Encontré una diferencia de 12 cajas en el pasillo 4.'],
    ['ana', 2 * DAY - 20, '¿De qué referencia?'],
    ['lucia', 2 * DAY - 30, 'Guantes de nitrilo talla M.'],
    ['lucia', 35, 'Ya lo cuadré: estaban en la zona de devoluciones.'],
    ['lucia', 34, '¿Cierro el ajuste?'],
  ]],
  [2, 'direct', null, null, ['ana', 'mateo'], 0, [
    ['mateo', 5 * DAY, 'Salgo para Bucaramanga con la carga de Textiles del Norte.'],
    ['ana', 5 * DAY - 10, 'Buen viaje, avísame al llegar.'],
    ['mateo', 4 * DAY - 600, 'Llegué. Entregué sin novedad.'],
    ['mateo', DAY + 60, 'El camión 12 tiene la llanta trasera baja.'],
    ['ana', DAY + 50, 'Pásalo por el taller antes de salir mañana.'],
    ['mateo', DAY + 40, 'Listo 👍'],
  ]],
  [3, 'direct', null, null, ['ana', 'valentina'], 1, [
    ['valentina', 4 * DAY, 'Llegaron tres cotizaciones de estibas.'],
    ['ana', 4 * DAY - 100, 'La de Maderas del Valle se ve mejor.'],
    ['valentina', 4 * DAY - 110, 'Sí, y entregan en cinco días.'],
    ['valentina', 200, 'Necesito tu aprobación para la orden de compra 2231.'],
  ]],
  [4, 'direct', null, null, ['ana', 'santiago'], 0, [
    ['ana', 3 * DAY, 'Santiago, ¿cómo va la adecuación de la bodega?'],
    ['santiago', 3 * DAY - 100, 'Faltan los racks del fondo, llegan el viernes.'],
    ['santiago', DAY - 140, 'Racks instalados ✅'],
    ['ana', DAY - 190, '¡Excelente!'],
  ]],
  [5, 'direct', null, null, ['ana', 'camila'], 2, [
    ['camila', 6 * DAY + 200, 'Recuerda enviar las facturas de peajes antes del cierre.'],
    ['ana', 6 * DAY + 190, 'Las envío hoy.'],
    ['camila', 120, 'Me faltan las de la ruta Cali.'],
    ['camila', 118, '¿Me las puedes reenviar?'],
  ]],
  [6, 'direct', null, null, ['ana', 'andres'], 0, [
    ['ana', 2 * DAY + 120, 'El escáner de la bodega no sincroniza.'],
    ['andres', 2 * DAY + 70, 'Lo reviso. ¿Qué versión de la app tiene?'],
    ['ana', 2 * DAY + 60, 'La 4.2.'],
    ['andres', 2 * DAY - 80, 'Actualizado, ya debería funcionar.'],
    ['ana', 2 * DAY - 90, 'Funciona, gracias.'],
  ]],
  [7, 'direct', null, null, ['ana', 'paula'], 3, [
    ['paula', 3 * DAY - 320, 'Un cliente pregunta por el pedido 8812.'],
    ['ana', 3 * DAY - 330, 'Sale mañana en la ruta de la costa.'],
    ['paula', 60, 'Textiles del Norte quiere adelantar su entrega.'],
    ['paula', 58, '¿Hay cupo en el camión del jueves?'],
    ['paula', 57, 'Les digo algo antes de las 5.'],
  ]],
  [8, 'direct', null, null, ['ana', 'julian'], 0, [
    ['julian', 7 * DAY, 'Capacitación de manejo defensivo el martes.'],
    ['ana', 7 * DAY - 10, 'Confirmo asistencia del equipo de flota.'],
    ['julian', 3 * DAY + 180, 'Gracias. Dejé la lista de asistentes en el grupo de Flota.'],
  ]],
  [9, 'direct', null, null, ['ana', 'sofia'], 1, [
    ['sofia', DAY + 560, 'Ana, ¿puedes revisar la descripción del cargo de auxiliar de bodega?'],
    ['ana', DAY + 460, 'Sí, te la devuelvo con comentarios mañana.'],
    ['ana', 500, 'Te la envié por correo.'],
    ['sofia', 15, '¡Gracias! La publico hoy.'],
  ]],
  [10, 'group', 'Flota', WS_ANDES, ['ana', 'bruno', 'mateo', 'julian'], 2, [
    ['bruno', 5 * DAY + 800, 'Programación de la semana publicada.'],
    ['julian', 3 * DAY + 170, 'Asisten a la capacitación: Mateo, Bruno y los cuatro conductores nuevos.'],
    ['julian', 3 * DAY + 160, 'Repasen este video antes: https://www.youtube.com/watch?v=manejo-defensivo-5'],
    ['mateo', 2 * DAY + 120, 'El camión 7 vuelve del taller mañana.'],
    ['ana', 2 * DAY + 110, 'Gracias, Mateo. Bruno, asígnale la ruta de Pereira.'],
    ['bruno', 2 * DAY + 100, 'Hecho.'],
    ['mateo', 90, 'Cierre de vía en La Línea, tomamos la ruta por Ibagué.'],
    ['bruno', 80, 'Entendido, aviso a los clientes.'],
  ]],
  [11, 'group', 'Compras e inventario', WS_ANDES, ['ana', 'valentina', 'lucia', 'santiago'], 2, [
    ['valentina', 5 * DAY, 'Subí el presupuesto de insumos del trimestre.'],
    ['lucia', 5 * DAY - 100, 'Revisé las existencias mínimas: hay que pedir vinipel.'],
    ['ana', 5 * DAY - 200, 'Aprobado el pedido de vinipel.'],
    ['santiago', DAY + 260, 'Recibimos 40 estibas nuevas.'],
    ['valentina', DAY + 200, 'Ficha técnica de las estibas: https://maderasdelvalle.test/fichas/estiba-1200x1000'],
    ['valentina', 300, '@Ana Restrepo ¿firmamos hoy con Maderas del Valle?'],
    ['lucia', 290, 'Yo ya tengo listo el acta de recepción.'],
  ]],
  [12, 'group', 'Anuncios', WS_ANDES, ['ana', 'bruno', ...ANDES_KEYS], 1, [
    ['ana', 6 * DAY + 900, 'Bienvenidos al canal de anuncios de Andes Logística.'],
    ['sofia', 4 * DAY + 240, 'El viernes hay pausa activa a las 3 p. m.'],
    ['camila', 2 * DAY, 'El cierre contable del mes es el día 28.'],
    ['sofia', DAY + 30, 'Calendario de pagos de nómina: https://docs.google.com/spreadsheets/d/nomina-andes-2026'],
    ['sofia', 240, 'Recuerden actualizar sus datos en el portal de nómina.'],
  ]],
  [13, 'group', 'Cierre de mes', WS_ANDES, ['ana', 'camila', 'valentina'], 0, [
    ['camila', 3 * DAY + 680, 'Abro este grupo para coordinar el cierre.'],
    ['valentina', 3 * DAY + 580, 'Las órdenes de compra ya están conciliadas.'],
    ['ana', 3 * DAY + 480, 'Perfecto. Camila, ¿qué falta de operaciones?'],
    ['camila', 3 * DAY + 380, 'Solo los peajes y los viáticos.'],
  ]],
  [14, 'group', 'Sistemas y soporte', WS_ANDES, ['ana', 'andres', 'bruno', 'lucia'], 1, [
    ['andres', 4 * DAY + 740, 'Mantenimiento del servidor el sábado de 8 a 10 p. m.'],
    ['lucia', 4 * DAY + 640, '¿Afecta los escáneres?'],
    ['andres', 4 * DAY + 630, 'No, funcionan sin conexión y sincronizan después.'],
    ['andres', 45, 'Nueva versión de la app de conductores disponible: https://github.com/andes-logistica/app-conductores/releases'],
  ]],
  [15, 'group', 'General', WS_NORTE, ['ana', 'santiago', 'lucia', 'mateo', 'bruno'], 2, [
    ['santiago', 5 * DAY + 1000, 'Este es el espacio de la nueva bodega norte.'],
    ['ana', 5 * DAY + 900, 'Gracias, Santiago. Aquí coordinamos la apertura.'],
    ['lucia', 2 * DAY + 620, 'Plano de ubicaciones listo.'],
    ['santiago', 400, 'La inspección de bomberos es el lunes a las 9.'],
    ['santiago', 390, 'Ana, ¿nos acompañas?'],
  ]],
  [16, 'group', 'Recepción de mercancía', WS_NORTE, ['ana', 'santiago', 'lucia'], 0, [
    ['lucia', DAY + 1060, 'El primer camión de Empaques SAS llega el miércoles.'],
    ['santiago', DAY + 960, 'Muelle 1 listo para recibir.'],
    ['ana', DAY + 860, 'Registren todo en el sistema desde el primer día.'],
  ]],
  [17, 'group', 'Turnos', WS_NORTE, ['ana', 'santiago', 'mateo'], 1, [
    ['santiago', 1000, 'Propuesta de turnos: 6 a 2 y 2 a 10.'],
    ['mateo', 980, 'Los conductores prefieren entrar a las 5.'],
    ['ana', 950, 'Probemos 5 a 1 y 1 a 9 durante dos semanas.'],
    ['santiago', 20, 'Publiqué los turnos de la próxima semana.'],
  ]],
  [18, 'multi', 'Aduanas', WS_PUERTO, ['ana', 'carla', 'mariana', 'bruno'], 2, [
    ['mariana', 4 * DAY, 'Documentos de importación del contenedor MSCU 448812 enviados.'],
    ['ana', 4 * DAY - 100, 'Recibidos, gracias Mariana.'],
    ['carla', 2 * DAY, 'La DIAN pidió inspección física.'],
    ['mariana', 100, '@Ana Restrepo la inspección quedó para mañana a las 7.'],
  ]],
];

const MENTION = '@Ana Restrepo';

/** Adds the demo to a freshly seeded directory; `at(minutesAgo)` is the seed's clock. */
export function addDemo(directory, at) {
  const availability = (mode, hours) => ({ mode, until: hours ? at(-hours * 60) : null, revision: 1 });
  for (const [key, name, email, orgId, title, area, mode, hours] of PEOPLE) {
    directory.people.push(person(who[key], name, email, orgId, { title, area, availability: availability(mode, hours) }));
  }
  for (const [key, mode, hours] of FIXTURE_AVAILABILITY) {
    directory.people.find((p) => p.id === who[key]).availability = availability(mode, hours);
  }
  for (const id of ANDES_PEOPLE) directory.organizations.find((o) => o.id === ORG_ANDES).roles[id] = 'member';
  directory.organizations.find((o) => o.id === ORG_CARIBE).roles[who.mariana] = 'member';
  directory.workspaces.find((w) => w.id === WS_ANDES).memberIds.push(...ANDES_PEOPLE);
  directory.workspaces.find((w) => w.id === WS_PUERTO).memberIds.push(who.mariana);
  directory.workspaces.push({
    id: WS_NORTE, name: 'Bodega Norte', isOrgHome: false, organizationIds: [ORG_ANDES], owningOrgId: ORG_ANDES,
    counterpartName: null, memberIds: [ANA, BRUNO, who.santiago, who.lucia, who.mateo],
    roles: { [ANA]: 'owner', [who.santiago]: 'admin' },
  });

  for (const [n, kind, name, workspaceId, memberKeys, unread, script] of CONVERSATIONS) {
    const id = conversationId(n);
    const memberIds = [...new Set(memberKeys.map((key) => who[key]))];
    directory.conversations.push(conversation(id, kind, name, workspaceId, memberIds, kind === 'multi' ? { level: 'operativo' } : {}));
    directory.messages[id] = script.map(([author, minutesAgo, body], i) => {
      const at0 = body.indexOf(MENTION);
      const mentions = at0 >= 0 ? [{ userId: ANA, start: at0, length: MENTION.length }] : [];
      return message(at, id, i + 1, who[author], body, minutesAgo, { id: messageId(n, i + 1), mentions });
    });
    // Everyone else has caught up; Ana has the last `unread` messages still to read.
    const last = script.length;
    directory.reads[id] = Object.fromEntries(memberIds.map((m) => [m, { seq: m === ANA ? last - unread : last, revision: 1 }]));
  }
  // A pinned group and a muted one, as a person who has used the app for a while would have them.
  directory.prefs[conversationId(10)] = { [ANA]: { pinnedAt: at(3 * DAY), mutedUntil: null, sound: null } };
  directory.prefs[conversationId(12)] = { [ANA]: { pinnedAt: null, mutedUntil: at(-30 * DAY), sound: null } };
}
