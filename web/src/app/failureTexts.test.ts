// What the user reads of each failure the guest calls, mail and assistant screens report: the
// dictionary's text in the language chosen, a service's own message as it stands, and never a
// browser's words.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import { errorText, setLanguage, translate } from '../frame/i18n';
import { takeProviderProof } from '../calls/providerProof';
import { VoiceCapture } from '../assistant/voiceCapture';

afterEach(() => {
  setLanguage('es');
  vi.unstubAllGlobals();
});

const failureOf = (run: () => unknown): unknown => {
  try {
    run();
  } catch (error) {
    return error;
  }
  return null;
};

/** The text the voice capture reports when the browser refuses the microphone with `name`. */
async function micFailureKey(name: string): Promise<string> {
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia: () => Promise.reject(new DOMException('Permission denied', name)) } });
  let key = '';
  await new VoiceCapture({ onRecorded: () => undefined, onFailed: (k) => (key = k) }).start();
  return translate(key);
}

const storage = () => ({ getItem: () => null, setItem: () => undefined, removeItem: () => undefined });

describe('the failure texts of guest calls, mail and the assistant', () => {
  it.each<[string, () => Promise<string> | string, string, string]>([
    ['a revoked guest link', () => translate('guest.invalid'), 'Este enlace ya no sirve. Pide uno nuevo a quien te invitó.', 'This link no longer works. Ask whoever invited you for a new one.'],
    ['a full guest call', () => translate('err.call_full'), 'La llamada ya tiene el máximo de invitados.', 'The call already has the maximum number of guests.'],
    ['a mail return without its proof', () => errorText(failureOf(() => takeProviderProof(storage(), 'u1', 'google'))), 'Vuelve a conectar la cuenta desde este navegador.', 'Connect the account again from this browser.'],
    ['a shared mail the batch lacks', () => translate('mail.unavailable'), 'Este correo ya no está disponible.', 'This email is no longer available.'],
    ['a bad copy list', () => translate('mail.badCc'), 'Revisa los correos en CC.', 'Check the CC addresses.'],
    ['an assistant that is down', () => translate('ai.unavailable'), 'qx no está disponible ahora mismo.', 'qx is not available right now.'],
    ['a refused microphone', () => micFailureKey('NotAllowedError'), 'Permite el micrófono para hablarle a qx (en el candado de la barra de direcciones).', 'Allow the microphone to talk to qx (padlock in the address bar).'],
    ['a microphone refused for safety', () => micFailureKey('SecurityError'), 'Permite el micrófono para hablarle a qx (en el candado de la barra de direcciones).', 'Allow the microphone to talk to qx (padlock in the address bar).'],
    ['a missing microphone', () => micFailureKey('NotFoundError'), 'No encontré un micrófono.', 'No microphone found.'],
    ['an empty transcription', () => translate('ai.heardNothing'), 'No te escuché. Intenta de nuevo, un poco más cerca del micrófono.', 'I could not hear you. Try again, a bit closer to the mic.'],
    ['voice that is down', () => translate('ai.voiceUnavailable'), 'La voz no está disponible ahora; escríbele a qx.', 'Voice is not available right now; type to qx.'],
    ['a failed run', () => translate('ai.failed'), 'falló', 'failed'],
  ])('%s reads the dictionary in Spanish and in English', async (_name, shown, es, en) => {
    for (const [language, text] of [['es', es], ['en', en]] as const) {
      setLanguage(language);
      expect(await shown()).toBe(text);
    }
  });

  it('shows the service’s own message in Spanish, the dictionary in English, and a browser’s words never', () => {
    const full = new ApiError(409, 'call_full', 'La llamada ya tiene el máximo de invitados.');
    const refused = new DOMException('Permission denied', 'NotAllowedError');
    expect(errorText(full)).toBe('La llamada ya tiene el máximo de invitados.');
    expect(errorText(refused)).toBe('No se pudo completar');
    setLanguage('en');
    expect(errorText(full)).toBe('The call already has the maximum number of guests.');
    expect(errorText(refused)).toBe('Could not complete');
  });
});
