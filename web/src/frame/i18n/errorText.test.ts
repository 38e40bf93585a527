import { afterEach, describe, expect, it } from 'vitest';
import { errorText, errorTextOr } from './errorText';
import { setLanguage } from './language';

afterEach(() => setLanguage('es'));

const updating = {
  es: 'tolmur se está actualizando. Vuelve a intentar en unos segundos.',
  en: 'tolmur is updating. Try again in a few seconds.',
};

describe('errorText', () => {
  it.each([
    ['es', { status: 503, code: 'http_503', message: 'Service Unavailable' }, updating.es],
    ['en', { status: 502, code: 'http_502', message: 'Bad Gateway' }, updating.en],
    ['es', { status: 504, code: 'internal', message: 'Gateway Timeout' }, updating.es],
    ['en', { status: 503, code: 'internal', message: '' }, updating.en],
    ['es', { status: 500, code: 'internal', message: '' }, 'Error interno. Intenta de nuevo.'],
    ['es', { status: 505, code: 'http_505', message: 'HTTP Version Not Supported' }, 'HTTP Version Not Supported'],
    [
      'es',
      { code: 'bad_request', message: 'x', details: [{ path: 'name' }, { path: ['name'] }, { path: 'email' }] },
      'Revisa los datos: name, email',
    ],
    ['en', { code: 'bad_request', details: [{ path: ['device', 'deviceId'] }] }, 'Please check the details: device.deviceId'],
    ['es', { code: 'bad_request', message: 'Mal', details: [{ message: 'x' }, { path: '' }] }, 'Revisa los datos'],
    ['es', { code: 'bad_request', message: 'Cuerpo inválido', details: [] }, 'Cuerpo inválido'],
    ['en', { code: 'bad_request', message: 'Cuerpo inválido' }, 'Please check the details'],
    ['es', { status: 401, code: 'unauthorized', message: 'Credenciales inválidas' }, 'Credenciales inválidas'],
    ['es', { status: 401, code: 'unauthorized', message: '' }, 'Correo o contraseña incorrectos'],
    ['en', { status: 401, code: 'unauthorized', message: 'Credenciales inválidas' }, 'Wrong email or password'],
    ['en', { code: 'mic_denied' }, 'The browser blocked the microphone. Allow it from the lock icon in the address bar.'],
    ['en', { code: 'sso_cancelled', message: null }, 'You cancelled the sign-in.'],
    [
      'en',
      { status: 409, code: 'session_changed', message: 'La sesión cambió. Vuelve a intentarlo en la cuenta actual.' },
      'La sesión cambió. Vuelve a intentarlo en la cuenta actual.',
    ],
    ['en', { status: 404, code: 'wa_private', message: 'Chat de WhatsApp no disponible.' }, 'Chat de WhatsApp no disponible.'],
    ['es', new TypeError('Failed to fetch'), 'Sin conexión con el servidor'],
    ['en', new TypeError('NetworkError when attempting to fetch resource.'), 'Cannot reach the server'],
    ['en', new TypeError('Load failed'), 'Cannot reach the server'],
    ['en', new TypeError("Cannot read properties of undefined (reading 'x')"), 'Could not complete'],
    ['es', new DOMException('Permission denied', 'NotAllowedError'), 'No se pudo completar'],
    ['en', new RangeError('Invalid time value'), 'Could not complete'],
    ['en', new Error('Boom'), 'Boom'],
    ['en', 'Image too large', 'Image too large'],
    ['es', {}, 'No se pudo completar'],
    ['en', null, 'Could not complete'],
    ['en', undefined, 'Could not complete'],
    ['es', 42, 'No se pudo completar'],
    ['es', { code: 'toString' }, 'No se pudo completar'],
  ] as const)('%s: %o', (language, error, expected) => {
    setLanguage(language);
    expect(errorText(error)).toBe(expected);
  });

  it('never throws, even on a value whose fields throw', () => {
    const hostile = {
      get code(): string {
        throw new Error('no');
      },
    };
    expect(errorText(hostile)).toBe('No se pudo completar');
  });
});

describe('errorTextOr', () => {
  it.each([
    ['a failure with its own message', { code: 'x', message: 'El archivo ya no existe' }, 'El archivo ya no existe'],
    ['a failure with a known code', { code: 'not_found', message: '' }, 'No encontrado o fuera de tu alcance'],
    ['a failure that says nothing', {}, 'Adjunto no disponible'],
    ['a browser failure', new DOMException('boom', 'AbortError'), 'Adjunto no disponible'],
    ['nothing at all', null, 'Adjunto no disponible'],
  ])('%s', (_case, failure, shown) => {
    expect(errorTextOr(failure, 'Adjunto no disponible')).toBe(shown);
  });
});
