// The demo's files: Ana's own drive and the Andes space's with folders and documents, her notes with
// their tags, a public link of the reception record, two saved signatures and the contract she signed.

// The slices this layer fills.
import '../routes/drive.js';
import { defineDemoLayer, state } from '../state.js';
import { ids } from '../directory.js';
import { inkPng } from '../routes/signing-pdf.js';
import { keepSignature } from '../routes/signing.js';
import { chats, demoAttachment, demoClock, demoId, who } from './base.js';

const DAY = 1440;
/** The token of the reception record's public link: /archivo/<token>. */
export const DEMO_FILE_LINK = 'acta-recepcion-empaques-demo';

const PDF = 'application/pdf';
const XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
const DOCX = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

// Folders: [n, scope key, parent n, name, created by]; files: [n, scope key, folder n, name, type, created by, minutes ago, visibility]
const FOLDERS = [
  [1, `me:${who.ana}`, null, 'Inventario', 'ana'],
  [2, `me:${who.ana}`, null, 'Proveedores', 'ana'],
  [3, `me:${who.ana}`, 2, 'Cotizaciones 2026', 'ana'],
  [4, `ws:${ids.wsAndes}`, null, 'Procedimientos', 'ana'],
  [5, `ws:${ids.wsAndes}`, null, 'Flota', 'bruno'],
  [6, `me:${who.bruno}`, null, 'Rutas', 'bruno'],
  [7, `me:${who.carla}`, null, 'Importaciones', 'carla'],
];
const FILES = [
  [1, `me:${who.ana}`, 1, 'conteo-ciclico-semana-49.xlsx', XLSX, 'ana', 6 * DAY, 'private'],
  [2, `me:${who.ana}`, 3, 'cotizacion-maderas-del-valle.pdf', PDF, 'ana', 4 * DAY, 'private'],
  [3, `me:${who.ana}`, 3, 'cotizacion-estibas-del-norte.pdf', PDF, 'ana', 4 * DAY, 'private'],
  [4, `me:${who.ana}`, null, 'plan-de-turnos-bodega-norte.docx', DOCX, 'ana', DAY, 'private'],
  [5, `ws:${ids.wsAndes}`, 4, 'procedimiento-de-recepcion.pdf', PDF, 'ana', 10 * DAY, 'shared'],
  [6, `ws:${ids.wsAndes}`, 4, 'manual-de-seguridad-vial.pdf', PDF, 'julian', 8 * DAY, 'shared'],
  [7, `ws:${ids.wsAndes}`, 5, 'programacion-semana-50.xlsx', XLSX, 'bruno', 5 * DAY, 'shared'],
  [8, `me:${who.bruno}`, 6, 'ruta-pereira.pdf', PDF, 'bruno', 2 * DAY, 'private'],
  [9, `me:${who.carla}`, 7, 'declaracion-importacion-MSCU448812.pdf', PDF, 'carla', 4 * DAY, 'private'],
];

function layDrive(clock) {
  for (const [n, scopeKey, parent, name, by] of FOLDERS) {
    const id = demoId('df000000', n);
    state.drive.folders.set(id, { id, parentId: parent ? demoId('df000000', parent) : null, name, createdBy: who[by], scopeKey });
  }
  for (const [n, scopeKey, folder, name, contentType, by, minutesAgo, visibility] of FILES) {
    const id = demoId('d1000000', n);
    const bytes = Buffer.from(`${name}\n`, 'utf8');
    state.drive.files.set(id, {
      id, folderId: folder ? demoId('df000000', folder) : null, name, contentType, size: bytes.length, createdBy: who[by],
      createdAt: clock.ago(minutesAgo), visibility, scopeKey, bytes,
    });
  }
}

function layNotes(clock) {
  const plan = state.drive.files.get(demoId('d1000000', 4));
  const { bytes: _bytes, scopeKey: _scope, ...planRecord } = plan;
  const note = (n, title, body, tags, minutesAgo, extra = {}) => ({
    id: demoId('40000000', n), title, body, tags, files: [], links: [], updatedAt: clock.ago(minutesAgo), ...extra,
  });
  state.drive.notes.set(who.ana, [
    note(1, 'Apertura de la bodega norte', 'Pendientes:\n- Inspección de bomberos el lunes\n- Turnos de 5 a 1 y de 1 a 9\n- Señalización de pasillos',
      [{ kind: 'label', label: 'Bodega Norte' }, { kind: 'conversation', id: chats.general, label: 'General' }], 120, { files: [planRecord] }),
    note(2, 'Proveedores de estibas', 'Maderas del Valle entrega en 5 días; Estibas del Norte en 8.',
      [{ kind: 'label', label: 'Compras' }, { kind: 'issue', id: demoId('7a000000', 2), label: 'Cotizar 200 estibas de madera' }], DAY,
      { links: ['https://maderasdelvalle.test/fichas/estiba-1200x1000'] }),
    note(3, 'Ideas para el comité', 'Revisar el costo por ruta y los tiempos de cargue.', [{ kind: 'label', label: 'Ideas' }], 3 * DAY),
  ]);
  state.drive.notes.set(who.bruno, [note(4, 'Mantenimiento de la flota', 'Camión 7: frenos. Camión 12: llanta trasera.', [{ kind: 'label', label: 'Flota' }], 2 * DAY)]);
  state.drive.notes.set(who.carla, [note(5, 'Pendientes de aduana', 'Levante del contenedor MSCU 448812.', [{ kind: 'label', label: 'Aduanas' }], DAY)]);
}

function layLinkAndSignatures(clock) {
  const record = demoAttachment(3, {
    ownerId: who.lucia, conversationId: chats.compras, name: 'acta-recepcion-empaques.pdf', contentType: PDF,
    base64: Buffer.from('%PDF-1.4\n% acta de recepción\n').toString('base64'),
  });
  state.files.links.set(DEMO_FILE_LINK, {
    attachmentId: record.id, createdBy: who.ana, sharedBy: 'Ana Restrepo', expiresAt: clock.later(6 * DAY), revoked: false,
  });

  for (const userId of [who.ana, who.bruno, who.carla]) {
    keepSignature(userId, inkPng(360, 120), 'signature', 'drawn');
    keepSignature(userId, inkPng(160, 120), 'initials', 'drawn');
  }
  const signed = (n, userId, documentName, minutesAgo, fields) => ({
    id: demoId('5e000000', n), userId, attachmentId: null, ref: `TLM-${String(4810 + n)}`, documentName, signedAt: clock.ago(minutesAgo),
    marks: 2, signatureMarks: 1, pagesMarked: 1, pages: 3, stamp: true, certificate: true,
    signedSha256: String(n).repeat(64).slice(0, 64), originalSha256: String(n + 1).repeat(64).slice(0, 64), ...fields,
  });
  state.signing.records.push(
    signed(1, who.ana, 'contrato-maderas-del-valle.pdf', DAY, {
      signerName: 'Ana Restrepo', requestedByName: 'Valentina Rojas', conversationName: 'Compras e inventario', conversationId: chats.compras,
    }),
    signed(2, who.ana, 'acuerdo-confidencialidad-textiles.pdf', 5 * DAY, { signerName: 'Ana Restrepo', conversationName: null, conversationId: null }),
    signed(4, who.bruno, 'orden-de-servicio-taller.pdf', 3 * DAY, { signerName: 'Bruno Salazar', conversationName: 'Flota', conversationId: chats.flota }),
    signed(3, who.carla, 'poder-agencia-aduanas.pdf', 2 * DAY, {
      signerName: 'Carla Mejía', requestedByName: 'Ana Restrepo', conversationName: 'Aduanas', conversationId: chats.aduanas,
    }),
  );
}

defineDemoLayer(() => {
  const clock = demoClock();
  layDrive(clock);
  layNotes(clock);
  layLinkAndSignatures(clock);
});
