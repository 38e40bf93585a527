// The demo's week in the calendar: meetings of Ana's chats today and on the next days (one about to
// start, one on an outside meeting link, an all-day inventory), and Ana's booking page with the
// bookings guests made on it, the page also open to guests at /cita/visita-andes.

// The slices this layer fills.
import '../routes/timed-requests.js';
import '../routes/call-requests.js';
import '../routes/booking-public.js';
import { defineDemoLayer, state } from '../state.js';
import { chats, demoClock, demoId, who } from './base.js';

const ZONE = 'America/Bogota';
const SLUG = 'visita-andes';

function lay() {
  const clock = demoClock();
  let n = 0;
  /** [chat, organizer, title, starts, ends, invitees, location, description] */
  const event = (chat, organizer, title, startsAt, endsAt, invitees, location = null, description = null, comments = []) => {
    n += 1;
    const id = demoId('e1000000', n);
    const lastComments = comments.map(([author, body], i) => ({ id: demoId('ec000000', n * 10 + i), authorId: who[author], body }));
    state.timed.events.set(id, {
      id, conversationId: chats[chat], organizerId: who[organizer], originMessageId: null, cancelledAt: null,
      commentCount: lastComments.length, lastComments, title, description, location, startsAt, endsAt, timezone: ZONE,
      invitees: invitees.map(([key, rsvp]) => ({ userId: who[key], rsvp })),
    });
    if (lastComments.length) {
      state.timed.comments.set(id, lastComments.map((c, i) => ({ ...c, createdAt: clock.ago(60 * (lastComments.length - i)) })));
    }
  };
  event('ops', 'ana', 'Revisión de despachos del día', ...clock.soon(12, 30), [['ana', 'yes'], ['bruno', 'yes']], 'Sala de juntas, bodega principal');
  event('aduanas', 'carla', 'Llamada con la agencia de aduanas', clock.at(1, 10), clock.at(1, 11),
    [['ana', 'yes'], ['carla', 'yes'], ['mariana', 'pending'], ['bruno', 'maybe']], 'https://meet.google.com/andes-aduana-448',
    'Estado del contenedor MSCU 448812 y pago del levante.', [['mariana', 'Llevo la declaración de importación.'], ['carla', 'Perfecto, gracias.']]);
  event('compras', 'valentina', 'Inventario general de fin de mes', clock.at(2, 0), clock.at(3, 0),
    [['ana', 'yes'], ['lucia', 'yes'], ['santiago', 'pending']], 'Bodega principal');
  event('flota', 'julian', 'Capacitación de manejo defensivo', clock.at(1, 8), clock.at(1, 12),
    [['bruno', 'yes'], ['mateo', 'yes'], ['ana', 'pending']], 'Aula de la bodega principal');
  event('cierre', 'camila', 'Cierre contable: revisión de pendientes', clock.at(0, 16), clock.at(0, 17), [['ana', 'yes'], ['valentina', 'yes']]);
  event('general', 'santiago', 'Inspección de bomberos', clock.at(3, 9), clock.at(3, 10, 30), [['ana', 'yes'], ['lucia', 'pending']], 'Bodega Norte');
  event('compras', 'ana', 'Comité de compras', clock.at(-1, 11), clock.at(-1, 12), [['valentina', 'yes'], ['lucia', 'yes']]);
  event('caribe', 'carla', 'Revisión de muestras con Diego', ...clock.soon(14, 30), [['carla', 'yes'], ['diego', 'yes']], 'Showroom de Caribe Textiles');
  event('puerto', 'ana', 'Despacho a Cartagena: seguimiento', clock.at(4, 15), clock.at(4, 15, 30), [['carla', 'yes'], ['bruno', 'pending']]);

  const hours = { 1: [['09:00', '12:00'], ['14:00', '17:00']], 2: [['09:00', '17:00']], 3: [['09:00', '17:00']], 4: [['09:00', '17:00']], 5: [['09:00', '13:00']] };
  state.callExtras.pages.push({
    id: demoId('b0000000', 1), slug: SLUG, title: 'Visita a la bodega', description: 'Conoce la bodega y cuéntanos qué necesitas mover.',
    mode: 'round_robin', active: true, url: `/cita/${SLUG}`, upcoming: 2, durationMin: 30, bufferMin: 0, stepMin: 30, minNoticeMin: 240,
    horizonDays: 30, timezone: ZONE, hours, ownerId: who.ana,
    hostsStatus: [{ id: who.ana, name: 'Ana Restrepo', calendar: 'google' }, { id: who.bruno, name: 'Bruno Salazar', calendar: 'google' }],
  });
  const booking = (k, status, startsAt, guestName, guestEmail, note = '') => ({
    id: demoId('b1000000', k), status, startsAt, endsAt: new Date(Date.parse(startsAt) + 30 * 60_000).toISOString(), guestName, guestEmail,
    pageTitle: 'Visita a la bodega', note, joinUrl: `https://meet.tolmur.test/b/${demoId('b1000000', k)}`,
  });
  state.callExtras.bookings.push(
    booking(1, 'confirmed', clock.at(1, 15), 'Laura Gómez', 'laura@textilesdelnorte.test', 'Queremos almacenar 40 estibas.'),
    booking(2, 'confirmed', clock.at(3, 11), 'Mario Ruiz', 'mario@empaques.test'),
    booking(3, 'cancelled', clock.at(2, 9), 'Sofía Paz', 'sofia@ferreteria.test'),
    booking(4, 'confirmed', clock.at(-2, 10), 'Pedro Lara', 'pedro@cliente.test'),
  );
  state.bookingPublic.pages.set(SLUG, {
    title: 'Visita a la bodega', description: 'Conoce la bodega y cuéntanos qué necesitas mover.', durationMin: 30, orgName: 'Andes Logística',
    hosts: [{ name: 'Ana Restrepo' }, { name: 'Bruno Salazar' }], ready: true,
    slots: [1, 2, 3].flatMap((day) => [clock.at(day, 9), clock.at(day, 9, 30), clock.at(day, 14)]),
  });
}

defineDemoLayer(lay);
