// A group's task columns and ticket intake in the double: the bounds of both, who may change them, the
// fields that follow the columns, and a ticket that arrives through the intake.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerTaskRequests from '../src/routes/task-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
router.options = { test: true };
registerTaskRequests(router);
const bearers = {};

function ask(who, method, path, body = {}) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}` }, query: new URLSearchParams() });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return { status: error.status, message: error.message };
  }
  assert.fail('no failure');
}

const columnsPath = `/api/v1/conversations/${ids.convOps}/task-columns`;
const intakePath = `/api/v1/conversations/${ids.convOps}/ticket-intake`;
const tipo = { name: 'Tipo', type: 'select', options: ['Bug', 'Mejora'] };

beforeEach(() => {
  configureState({ demo: false });
  for (const who of ['ana', 'bruno']) bearers[who] = openSession(findPersonByEmail(`${who}@andes.test`).id, { platform: 'web' }).tokens.accessToken;
});

describe('task columns', () => {
  it('are kept trimmed, and canEdit follows who manages the group', () => {
    assert.deepEqual(ask('ana', 'PUT', columnsPath, { columns: [{ name: ' Tipo ', type: 'select', options: [' Bug ', 'Mejora'] }, { name: 'Horas', type: 'number' }] }), {
      columns: [tipo, { name: 'Horas', type: 'number' }],
      canEdit: true,
    });
    assert.equal(ask('bruno', 'GET', columnsPath).canEdit, false);
    assert.equal(failure(() => ask('bruno', 'PUT', columnsPath, { columns: [] })).status, 403);
  });

  const refused = [
    ['a dropdown without options', [{ name: 'Tipo', type: 'select', options: [] }], 'Una lista desplegable necesita opciones'],
    ['a dropdown with no options field', [{ name: 'Tipo', type: 'select' }], 'Una lista desplegable necesita opciones'],
    ['31 columns', Array.from({ length: 31 }, (_v, n) => ({ name: `C${n}`, type: 'text' })), 'columns takes at most 30'],
    ['a blank name', [{ name: '  ', type: 'text' }], 'A column name needs 1 to 60 characters'],
    ['a 61-character name', [{ name: 'x'.repeat(61), type: 'text' }], 'A column name needs 1 to 60 characters'],
    ['51 options', [{ name: 'Tipo', type: 'select', options: Array.from({ length: 51 }, (_v, n) => `o${n}`) }], 'A dropdown takes at most 50 options'],
    ['an 81-character option', [{ name: 'Tipo', type: 'select', options: ['x'.repeat(81)] }], 'An option needs 1 to 80 characters'],
  ];
  for (const [label, columns, message] of refused) {
    it(`refuse ${label}`, () => assert.deepEqual(failure(() => ask('ana', 'PUT', columnsPath, { columns })), { status: 400, message }));
  }

  it('make a task keep a field by the column spelling and a dropdown take only its options', () => {
    ask('ana', 'PUT', columnsPath, { columns: [tipo] });
    const task = ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/issues`, { title: 'Pantalla', fields: { tipo: 'Bug' } });
    assert.deepEqual(task.fields, { Tipo: 'Bug' });
    assert.deepEqual(ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { fields: { TIPO: 'Mejora', Horas: 3.5 } }).fields, { Tipo: 'Mejora', Horas: 3.5 });
    assert.equal(failure(() => ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { fields: { Tipo: 'Otro' } })).message, '«Otro» no es una opción de Tipo');
    assert.deepEqual(ask('ana', 'PATCH', `/api/v1/issues/${task.id}`, { fields: { tipo: null } }).fields, { Horas: 3.5 });
  });
});

describe('ticket intake', () => {
  it('is checked: 1 to 5 members, open or in progress, fields of dropdown columns and their options', () => {
    ask('ana', 'PUT', columnsPath, { columns: [tipo, { name: 'Nota', type: 'text' }] });
    const cases = [
      [{ assigneeIds: [] }, 'assigneeIds takes 1 to 5 ids'],
      [{ assigneeIds: Array(6).fill(ids.ana) }, 'assigneeIds takes 1 to 5 ids'],
      [{ assigneeIds: [ids.carla] }, 'Los responsables deben estar en el chat'],
      [{ assigneeIds: [ids.ana], status: 'done' }, 'status is open or in_progress'],
      [{ assigneeIds: [ids.ana], fields: { Nota: 'x' } }, 'Nota is not a dropdown column'],
      [{ assigneeIds: [ids.ana], fields: { Tipo: 'Otro' } }, '«Otro» no es una opción de Tipo'],
    ];
    for (const [intake, message] of cases) assert.deepEqual(failure(() => ask('ana', 'PUT', intakePath, { intake })), { status: 400, message });
    assert.deepEqual(ask('ana', 'PUT', intakePath, { intake: { assigneeIds: [ids.agentQx], fields: { tipo: 'Bug' } } }).intake, {
      assigneeIds: [ids.agentQx],
      status: 'open',
      fields: { Tipo: 'Bug' },
    });
    assert.deepEqual(ask('ana', 'PUT', intakePath, { intake: null }), { intake: null });
    assert.equal(failure(() => ask('bruno', 'PUT', intakePath, { intake: null })).status, 403);
  });

  it('gives an arriving ticket its people, status and fields, and an inbox item to each of them', () => {
    ask('ana', 'PUT', columnsPath, { columns: [tipo] });
    ask('ana', 'PUT', intakePath, { intake: { assigneeIds: [ids.bruno], status: 'in_progress', fields: { Tipo: 'Bug' } } });
    const ticket = ask('ana', 'POST', `/__test/conversations/${ids.convOps}/ticket`, { title: 'Ticket #7 · Sin acceso', externalId: '7', externalMeta: { Cliente: 'Uni Norte' } }).body;
    assert.deepEqual([ticket.assigneeIds, ticket.status, ticket.fields, ticket.externalId], [[ids.bruno], 'in_progress', { Tipo: 'Bug' }, '7']);
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/issues/inbox').items, [{ issueId: ticket.id, reason: 'ticket' }]);
    assert.deepEqual(ask('ana', 'GET', '/api/v1/issues/inbox').items, []);
  });

  it('leaves a ticket unassigned and open when the group takes them by hand', () => {
    const ticket = ask('ana', 'POST', `/__test/conversations/${ids.convOps}/ticket`, { title: 'Ticket #8' }).body;
    assert.deepEqual([ticket.assigneeIds, ticket.status], [[], 'open']);
  });
});
