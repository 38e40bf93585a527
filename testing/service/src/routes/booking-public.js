// The public booking API that guests use without a session: a page, its free times, booking one, and
// the booking's own address to move or cancel it. Every GET and the reschedule and cancel posts must
// name the page's language.
import { randomBytes } from 'node:crypto';
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { bodyOf, newId } from './feature-kit.js';

const API = '/api/v1';
const LANGS = ['es', 'en'];
const JOIN_BASE = 'https://meet.tolmur.test/b/';

defineSlice('bookingPublic', () => ({ pages: new Map(), bookings: new Map() }));

function needLang(value) {
  if (!LANGS.includes(value)) throw fail(400, 'bad_request', 'lang must be es or en');
}

function pageOf(slug) {
  const page = state.bookingPublic.pages.get(slug);
  if (!page) throw fail(404, 'not_found', 'Página no encontrada');
  return page;
}

function bookingOf(token) {
  const booking = state.bookingPublic.bookings.get(token);
  if (!booking) throw fail(404, 'not_found', 'Cita no encontrada');
  return booking;
}

const publicPage = ({ title, description, durationMin, orgName, hosts, ready }) => ({ title, description, durationMin, orgName, hosts, ready });

function answer(booking) {
  const page = pageOf(booking.slug);
  return {
    status: booking.status, startsAt: booking.startsAt, endsAt: booking.endsAt, guestEmail: booking.guestEmail, joinUrl: booking.joinUrl,
    manageToken: booking.token, hosts: page.hosts.map((h) => ({ name: h.name })), page: { slug: booking.slug, ...publicPage(page) },
  };
}

/** Takes a free time off the page's list; a time already gone is `slot_taken`. */
function takeSlot(page, startsAt) {
  const at = page.slots.indexOf(startsAt);
  if (at === -1) throw fail(409, 'slot_taken', 'Alguien acaba de tomar ese horario. Elige otro.');
  page.slots.splice(at, 1);
}

const endOf = (page, startsAt) => new Date(Date.parse(startsAt) + page.durationMin * 60_000).toISOString();

export default function registerBookingPublic(app) {
  app.get(`${API}/book/:slug`, (req) => {
    needLang(req.query.get('lang'));
    return publicPage(pageOf(req.params.slug));
  });
  app.get(`${API}/book/:slug/slots`, (req) => {
    needLang(req.query.get('lang'));
    const page = pageOf(req.params.slug);
    const from = req.query.get('from') ?? '';
    const to = req.query.get('to') ?? '\uffff';
    return { slots: page.slots.filter((s) => s >= from && s < to).sort() };
  });
  app.post(`${API}/book/:slug`, (req) => {
    const page = pageOf(req.params.slug);
    const body = bodyOf(req);
    needLang(body.lang);
    if (typeof body.name !== 'string' || !body.name.trim() || body.name.length > 120) throw fail(400, 'validation_failed', 'Nombre inválido', { field: 'name' });
    if (typeof body.email !== 'string' || !body.email.includes('@') || body.email.length > 254) throw fail(400, 'validation_failed', 'Correo inválido', { field: 'email' });
    if (!page.ready) throw fail(409, 'not_ready', 'La página no recibe citas aún');
    takeSlot(page, body.startsAt);
    const token = randomBytes(12).toString('base64url');
    const booking = {
      id: newId('bk'), token, slug: req.params.slug, status: 'confirmed', startsAt: body.startsAt, endsAt: endOf(page, body.startsAt),
      guestEmail: body.email.trim(), guestName: body.name.trim(), note: body.note ?? null, website: body.website ?? null, joinUrl: `${JOIN_BASE}${token}`,
    };
    state.bookingPublic.bookings.set(token, booking);
    return answer(booking);
  });
  app.get(`${API}/booking/:token`, (req) => {
    needLang(req.query.get('lang'));
    return answer(bookingOf(req.params.token));
  });
  app.post(`${API}/booking/:token/reschedule`, (req) => {
    needLang(req.query.get('lang'));
    const booking = bookingOf(req.params.token);
    const page = pageOf(booking.slug);
    const { startsAt } = bodyOf(req);
    takeSlot(page, startsAt);
    page.slots.push(booking.startsAt);
    Object.assign(booking, { startsAt, endsAt: endOf(page, startsAt) });
    return answer(booking);
  });
  app.post(`${API}/booking/:token/cancel`, (req) => {
    needLang(req.query.get('lang'));
    const booking = bookingOf(req.params.token);
    booking.status = 'cancelled';
    return answer(booking);
  });

  if (app.options.test) {
    // A public page as guests see it, with its free times: {title, description?, durationMin = 30,
    // orgName?, hosts = [], ready = true, slots = []}.
    app.put('/__test/booking-pages/:slug', (req) => {
      const body = bodyOf(req);
      state.bookingPublic.pages.set(req.params.slug, {
        title: body.title ?? 'Cita', description: body.description ?? null, durationMin: body.durationMin ?? 30, orgName: body.orgName ?? null,
        hosts: body.hosts ?? [], ready: body.ready ?? true, slots: [...(body.slots ?? [])],
      });
      return { ok: true };
    });
    // A booking of a page, as if booked earlier (its start may have passed): {slug, startsAt, email}.
    app.post('/__test/bookings', (req) => {
      const body = bodyOf(req);
      const page = pageOf(body.slug);
      const token = randomBytes(12).toString('base64url');
      state.bookingPublic.bookings.set(token, {
        id: newId('bk'), token, slug: body.slug, status: 'confirmed', startsAt: body.startsAt, endsAt: endOf(page, body.startsAt),
        guestEmail: body.email ?? 'invitado@cliente.test', guestName: 'Invitado', joinUrl: `${JOIN_BASE}${token}`,
      });
      return { token };
    });
    app.get('/__test/bookings/:token', (req) => bookingOf(req.params.token));
  }
}
