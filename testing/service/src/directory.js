// Who and what the double knows: organizations, people (with their passwords), workspaces and
// conversations, with fixed ids so tests can name them. Rebuilt from scratch at every reset.
import { defineSlice, state } from './state.js';
import { call, conversation, message as messageAt, person, seedClock } from './records.js';
import { addDemo } from './demo/people-and-chats.js';

export { call, conversation };

export const ids = {
  orgAndes: '0a000000-0000-4000-8000-000000000001',
  orgCaribe: '0a000000-0000-4000-8000-000000000002',
  ana: '0b000000-0000-4000-8000-000000000001',
  bruno: '0b000000-0000-4000-8000-000000000002',
  carla: '0b000000-0000-4000-8000-000000000003',
  diego: '0b000000-0000-4000-8000-000000000004',
  agentQx: '0b000000-0000-4000-8000-0000000000a1',
  // The built-in assistant: it answers in its direct chats and where someone writes "@qx".
  assistant: '0a9a9a9a-0000-4000-8000-000000000066',
  wsAndes: '0c000000-0000-4000-8000-000000000001',
  wsPuerto: '0c000000-0000-4000-8000-000000000002',
  wsCaribe: '0c000000-0000-4000-8000-000000000003',
  convDirect: '0d000000-0000-4000-8000-000000000001',
  convOps: '0d000000-0000-4000-8000-000000000002',
  convPuerto: '0d000000-0000-4000-8000-000000000003',
  convOpsThread: '0d000000-0000-4000-8000-000000000004',
  convCaribe: '0d000000-0000-4000-8000-000000000005',
  callOps: '0e000000-0000-4000-8000-000000000001',
};

/** An organization invitation that sign-up accepts as `orgInviteToken`. */
export const ORG_INVITE_TOKEN = 'org-invite-andes-0001';

function seed({ demo }) {
  const { ana, bruno, carla, diego, agentQx, orgAndes, orgCaribe } = ids;
  const at = seedClock(demo);
  const message = (...fields) => messageAt(at, ...fields);
  const people = [
    person(ana, 'Ana Restrepo', 'ana@andes.test', orgAndes, { title: 'Jefa de operaciones', area: 'Operaciones' }),
    person(bruno, 'Bruno Salazar', 'bruno@andes.test', orgAndes, { title: 'Coordinador de flota' }),
    person(carla, 'Carla Mejía', 'carla@caribe.test', orgCaribe, {
      title: 'Gerente comercial',
      features: { calls: false, mail: true },
    }),
    person(diego, 'Diego Ortiz', 'diego@caribe.test', orgCaribe),
    person(agentQx, 'Qx', null, orgAndes, { kind: 'agent', password: null, sleep: null }),
    person(ids.assistant, 'qx', null, null, { kind: 'agent', password: null, sleep: null }),
  ];
  const organizations = [
    { id: orgAndes, name: 'Andes Logística', domain: 'andes.test', verifiedDomain: 'andes.test', roles: { [ana]: 'owner', [bruno]: 'member' } },
    { id: orgCaribe, name: 'Caribe Textiles', domain: 'caribe.test', roles: { [carla]: 'owner', [diego]: 'member' } },
  ];
  const workspaces = [
    { id: ids.wsAndes, name: 'Andes Logística', isOrgHome: true, organizationIds: [orgAndes], owningOrgId: orgAndes,
      counterpartName: null, memberIds: [ana, bruno, agentQx], roles: { [ana]: 'owner' } },
    { id: ids.wsCaribe, name: 'Caribe Textiles', isOrgHome: true, organizationIds: [orgCaribe], owningOrgId: orgCaribe,
      counterpartName: null, memberIds: [carla, diego], roles: { [carla]: 'owner' } },
    { id: ids.wsPuerto, name: 'Puerto de Cartagena', isOrgHome: false, organizationIds: [orgAndes, orgCaribe],
      owningOrgId: orgAndes, counterpartName: 'Caribe Textiles', memberIds: [ana, bruno, carla],
      roles: { [ana]: 'owner', [carla]: 'guest' } },
  ];
  const conversations = [
    conversation(ids.convDirect, 'direct', null, null, [ana, bruno]),
    conversation(ids.convOps, 'group', 'Operaciones', ids.wsAndes, [ana, bruno, agentQx]),
    conversation(ids.convOpsThread, 'group', 'Ruta Medellín', ids.wsAndes, [ana, bruno], {
      parentId: ids.convOps,
      parentMessageId: `${ids.convOps.slice(0, 24)}${ids.convOps.slice(-4)}00000002`,
      parentMessageSeq: 2,
      deriveKind: 'thread',
    }),
    conversation(ids.convPuerto, 'multi', 'Despachos al puerto', ids.wsPuerto, [ana, carla, bruno], {
      level: 'operativo',
      historyFromSeq: 1,
    }),
    conversation(ids.convCaribe, 'internal', 'Equipo Caribe', ids.wsCaribe, [carla, diego], {
      internalOrgId: orgCaribe,
    }),
  ];
  const messages = {
    [ids.convDirect]: [
      message(ids.convDirect, 1, bruno, '¿Salió el camión de las 6?', 180),
      message(ids.convDirect, 2, ana, 'Sí, va por Honda.', 175),
      message(ids.convDirect, 3, bruno, 'Perfecto, aviso en bodega.', 20),
    ],
    [ids.convOps]: [
      message(ids.convOps, 1, ana, 'Buenos días, equipo.', 300),
      message(ids.convOps, 2, bruno, 'Ruta Medellín con retraso de 40 min.', 240),
      message(ids.convOps, 3, agentQx, 'Resumen del turno listo.', 60),
      message(ids.convOps, 4, bruno, 'Cargue terminado en el muelle 3.', 5),
    ],
    [ids.convOpsThread]: [message(ids.convOpsThread, 1, bruno, 'El retraso es por obras en la vía.', 235)],
    [ids.convPuerto]: [
      message(ids.convPuerto, 1, carla, 'Contenedor 40 pies confirmado.', 1440),
      message(ids.convPuerto, 2, ana, 'Lo recibimos el jueves.', 1400),
    ],
    [ids.convCaribe]: [message(ids.convCaribe, 1, diego, 'Muestras enviadas.', 90)],
  };
  // Read markers per conversation and user: {seq, revision}.
  const reads = {
    [ids.convDirect]: { [ana]: { seq: 2, revision: 3 }, [bruno]: { seq: 3, revision: 2 } },
    [ids.convOps]: { [ana]: { seq: 1, revision: 1 }, [bruno]: { seq: 4, revision: 4 } },
    [ids.convOpsThread]: { [ana]: { seq: 1, revision: 1 } },
    [ids.convPuerto]: { [ana]: { seq: 2, revision: 2 }, [carla]: { seq: 1, revision: 1 } },
    [ids.convCaribe]: { [carla]: { seq: 0, revision: 0 } },
  };
  // Per-user conversation preferences.
  const prefs = { [ids.convOps]: { [ana]: { pinnedAt: at(10000), mutedUntil: null, sound: null } } };
  const calls = {
    [ids.callOps]: call(ids.callOps, ids.convOps, 'audio', bruno, at(3), {
      activeUserIds: [bruno],
      names: { [bruno]: 'Bruno Salazar' },
      devices: { [bruno]: [{ deviceKey: 'brunoweb', platform: 'web', label: 'Navegador' }] },
    }),
  };
  const directory = { people, organizations, workspaces, conversations, messages, reads, prefs, calls };
  if (demo) addDemo(directory, at);
  // Every seeded message was one `message.created` event of its conversation.
  for (const c of directory.conversations) c.lastEventSeq = directory.messages[c.id]?.length ?? 0;
  return directory;
}

defineSlice('directory', seed);

export function findPerson(id) {
  return state.directory.people.find((p) => p.id === id) ?? null;
}

/** Everyone who shares a workspace or a conversation with the person, the person included. */
export function contactsOf(userId) {
  const { workspaces, conversations } = state.directory;
  const ids = new Set([userId]);
  for (const group of [...workspaces, ...conversations]) {
    if (group.memberIds.includes(userId)) group.memberIds.forEach((id) => ids.add(id));
  }
  return ids;
}

export function findPersonByEmail(email) {
  const wanted = String(email ?? '').trim().toLowerCase();
  return state.directory.people.find((p) => p.email && p.email === wanted) ?? null;
}

export function findOrganizationByDomain(email) {
  const domain = String(email ?? '').split('@')[1]?.toLowerCase();
  return state.directory.organizations.find((o) => o.domain === domain) ?? null;
}

/** A call as one person sees it: their own devices in it, nobody else's. */
export function callAsSeenBy(call, userId) {
  const { devices, ...rest } = call;
  return { ...rest, myDevices: devices?.[userId] ?? [] };
}
