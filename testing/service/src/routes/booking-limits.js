// What the service accepts of a booking page from its editor.
import { fail } from '../http.js';

const SLUG = /^[a-z0-9][a-z0-9-]{1,38}[a-z0-9]$/;

const invalid = (field, message) => fail(400, 'validation_failed', message, { field });

export function checkBookingPage(body) {
  if (typeof body.title !== 'string' || body.title.trim().length < 2 || body.title.length > 120) throw invalid('title', 'El título va de 2 a 120 caracteres');
  if (typeof body.slug !== 'string' || !SLUG.test(body.slug)) throw invalid('slug', 'La dirección no es válida');
  if (body.description != null && (typeof body.description !== 'string' || body.description.length > 1000)) throw invalid('description', 'La descripción admite hasta 1000 caracteres');
  if (!Array.isArray(body.hostIds) || body.hostIds.length < 1 || body.hostIds.length > 12) throw invalid('hostIds', 'Elige de 1 a 12 anfitriones');
}
