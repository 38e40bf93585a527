// The sidebar tree's fixture, laid over the base fixture on request (`POST /__test/fixtures/tree`):
// Ana's own company with its home and two more spaces, a related company, one invited that has not
// joined, a company that hosts her as a guest, a thread of a thread, two groups named alike, muted and
// pinned chats, and Carla asleep at night in Bogota. The switch for a service without do-not-disturb
// lives here too. Present only with --test.
import { json } from '../http.js';
import { defineSlice, state } from '../state.js';
import { conversation, ids } from '../directory.js';
import { message as messageAt, seedClock } from '../records.js';

defineSlice('quietSwitches', () => ({ dndAvailable: true }));

const ORG_DELTA = '0a000000-0000-4000-8000-000000000003';
const ws = (n) => `0c000000-0000-4000-8000-0000000002${String(n).padStart(2, '0')}`;
const conv = (n) => `0d000000-0000-4000-8000-0000000002${String(n).padStart(2, '0')}`;

export const treeIds = {
  orgDelta: ORG_DELTA,
  wsBodega: ws(1),
  wsCompras: ws(2),
  wsFeria: ws(3),
  wsDelta: ws(4),
  ventasHome: conv(1),
  ventasBodega: conv(2),
  compras: conv(3),
  cotizaciones: conv(4),
  desvio: conv(5),
  muestras: conv(6),
  junta: conv(7),
  directCarla: conv(8),
  directDiego: conv(9),
  mixto: conv(10),
  archivable: conv(11),
};

function addTree() {
  const d = state.directory;
  const { ana, bruno, carla, diego, orgAndes } = ids;
  const t = treeIds;
  const at = seedClock(false);
  const message = (...fields) => messageAt(at, ...fields);
  d.organizations.push({ id: ORG_DELTA, name: 'Delta Ferias', domain: 'delta.test', roles: {} });
  const own = (id, name, memberIds) => ({
    id, name, isOrgHome: false, organizationIds: [orgAndes], owningOrgId: orgAndes, counterpartName: null, memberIds, roles: { [ana]: 'owner' },
  });
  d.workspaces.push(
    own(t.wsBodega, 'Bodega Norte', [ana, bruno]),
    own(t.wsCompras, 'Compras', [ana, bruno]),
    { ...own(t.wsFeria, 'Feria Textil', [ana]), counterpartName: 'Textiles del Sol' },
    { id: t.wsDelta, name: 'Junta de feria', isOrgHome: false, organizationIds: [ORG_DELTA], owningOrgId: ORG_DELTA,
      counterpartName: null, memberIds: [ana], roles: { [ana]: 'guest' } },
  );
  const threadOf = (parent, seq) => ({ parentId: parent, parentMessageId: `${parent.slice(0, 24)}${parent.slice(-4)}${String(seq).padStart(8, '0')}`, parentMessageSeq: seq, deriveKind: 'thread' });
  const add = (c, messages, reads) => {
    d.conversations.push(c);
    d.messages[c.id] = messages;
    d.reads[c.id] = reads;
  };
  add(conversation(t.ventasHome, 'group', 'Ventas', ids.wsAndes, [ana, bruno]), [message(t.ventasHome, 1, bruno, 'Cierre del mes listo.', 50)], { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.ventasBodega, 'group', 'Ventas', t.wsBodega, [ana, bruno]),
    [message(t.ventasBodega, 1, bruno, 'Pedido grande de Medellín.', 40), message(t.ventasBodega, 2, bruno, '¿Lo despachamos hoy?', 39)],
    { [ana]: { seq: 0, revision: 0 } });
  add(conversation(t.compras, 'group', 'Compras', t.wsCompras, [ana, bruno]), [message(t.compras, 1, ana, 'Abrimos cotizaciones.', 300)], { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.cotizaciones, 'group', 'Cotizaciones', t.wsCompras, [ana, bruno], threadOf(t.compras, 1)),
    [message(t.cotizaciones, 1, bruno, 'Llegaron dos ofertas.', 30), message(t.cotizaciones, 2, bruno, '@Ana revisa la segunda.', 29, { mentions: [{ userId: ana }] })],
    { [ana]: { seq: 0, revision: 0 } });
  add(conversation(t.desvio, 'group', 'Desvío por Honda', ids.wsAndes, [ana, bruno], threadOf(ids.convOpsThread, 1)),
    [message(t.desvio, 1, bruno, 'Tomamos la variante.', 20)], { [ana]: { seq: 0, revision: 0 } });
  add(conversation(t.muestras, 'group', 'Muestras', ids.wsPuerto, [ana, carla]), [message(t.muestras, 1, carla, 'Van las muestras.', 600)], { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.junta, 'group', 'Junta directiva', t.wsDelta, [ana], { adminIds: [] }), [], {});
  add(conversation(t.directCarla, 'direct', null, null, [ana, carla]), [message(t.directCarla, 1, carla, 'Mañana te confirmo.', 900)], { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.directDiego, 'direct', null, null, [ana, diego]),
    [message(t.directDiego, 1, ana, '', 10, { attachments: [{ id: 'tree-photo', name: 'bodega.jpg', contentType: 'image/jpeg', kind: 'file', size: 2048 }] })],
    { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.mixto, 'multi', null, null, [ana, bruno, carla, diego]), [message(t.mixto, 1, diego, 'Hola a todos.', 700)], { [ana]: { seq: 1, revision: 1 } });
  add(conversation(t.archivable, 'group', 'Proyecto cerrado', t.wsBodega, [ana, bruno]), [message(t.archivable, 1, ana, 'Terminamos.', 2000)], { [ana]: { seq: 1, revision: 1 } });
  for (const c of d.conversations) c.lastEventSeq = d.messages[c.id]?.length ?? 0;
  d.prefs[t.ventasBodega] = { [ana]: { pinnedAt: null, mutedUntil: '9999-12-31T00:00:00Z', sound: null } };
  const carlaPerson = d.people.find((p) => p.id === carla);
  carlaPerson.sleep = { on: true, start: '22:00', end: '07:00', tz: 'America/Bogota', tzAuto: false };
}

export function dndAvailable() {
  return state.quietSwitches.dndAvailable;
}

export default function registerTreeFixture(app) {
  if (!app.options.test) return;
  app.post('/__test/fixtures/tree', () => {
    addTree();
    return json({ ids: treeIds }, 201);
  });
  // POST /__test/dnd {available: false}: PUT /me/dnd answers 404, as on a service without do-not-disturb.
  app.post('/__test/dnd', (req) => {
    state.quietSwitches.dndAvailable = req.body?.available !== false;
    return { available: state.quietSwitches.dndAvailable };
  });
}
