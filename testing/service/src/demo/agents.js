// The demo's organization agents: what Andes Logística has set to work in its groups, as its members
// see them after some weeks of use.

// The slices this layer fills.
import '../routes/org-requests.js';
import { defineDemoLayer, state } from '../state.js';
import { ids } from '../directory.js';
import { chats, demoClock, demoId } from './base.js';

const DAY = 1440;

defineDemoLayer(() => {
  const clock = demoClock();
  const agent = (n, name, title, area, groups, fields, orgId = ids.orgAndes, owner = 'Ana Restrepo') => ({
    id: demoId('a9000000', n), orgId, name, title, area, createdAt: clock.ago(30 * DAY), owner: { name: owner },
    groups: groups.map(([key, name]) => ({ id: chats[key], name })), token: 'seeded', disabledAt: null, ...fields,
  });
  state.org.agents.push(
    agent(1, 'Despachos', 'Arma el resumen diario de despachos', 'Operaciones', [['ops', 'Operaciones'], ['flota', 'Flota']], {
      connected: true, lastUsedAt: clock.ago(35), webhook: null,
      tasks: { open: 2, done: 14, recent: [{ id: demoId('7a000000', 14), status: 'open', title: 'Resumen semanal de despachos', chat: { id: chats.ops, name: 'Operaciones' }, updatedAt: clock.ago(35) }] },
    }),
    agent(2, 'Facturas', 'Lee las facturas de proveedores y las concilia', 'Finanzas', [['cierre', 'Cierre de mes']], {
      connected: true, lastUsedAt: clock.ago(DAY), webhook: { allMessages: false, host: 'erp.andes.test', pending: 0, lastDeliveredAt: clock.ago(DAY) },
      tasks: { open: 1, done: 6, recent: [] },
    }),
    agent(3, 'Soporte', 'Responde dudas de la app de conductores', 'Sistemas', [['sistemas', 'Sistemas y soporte']], {
      connected: false, lastUsedAt: clock.ago(9 * DAY), webhook: null, tasks: { open: 0, done: 3, recent: [] },
    }),
    agent(4, 'Muestras', 'Sigue los envíos de muestras a clientes', 'Comercial', [['caribe', 'Equipo Caribe']], {
      connected: true, lastUsedAt: clock.ago(180), webhook: null, tasks: { open: 1, done: 2, recent: [] },
    }, ids.orgCaribe, 'Carla Mejía'),
  );
});
