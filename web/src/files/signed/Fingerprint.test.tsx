import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { show } from '../../frame/testing/render';
import { Fingerprint } from './SignedScreen';

const toasts = vi.hoisted(() => [] as string[]);
vi.mock('../../frame/overlays', async (original) => ({
  ...(await original<typeof import('../../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

afterEach(() => {
  toasts.length = 0;
  vi.unstubAllGlobals();
  document.body.innerHTML = '';
});

describe('a fingerprint of the signed documents', () => {
  // The page's clipboard may refuse (no permission, no focus); the copy then falls back, and says when it could not.
  it.each([
    { what: 'the clipboard takes it', clipboard: true, fallback: false, said: 'Copiado' },
    { what: 'only the fallback takes it', clipboard: false, fallback: true, said: 'Copiado' },
    { what: 'nothing takes it', clipboard: false, fallback: false, said: 'No se pudo copiar' },
  ])('copies on a click and says so when $what', async ({ clipboard, fallback, said }) => {
    setLanguage('es');
    const writeText = vi.fn(async () => {
      if (!clipboard) throw new Error('denied');
    });
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    document.execCommand = vi.fn(() => fallback);
    const shown = await show('/firmados', <Fingerprint label="Huella" value="ab12" />);
    await shown.press(shown.$('button.signed-hash'));
    await act(async () => {});
    expect(writeText).toHaveBeenCalledWith('ab12');
    expect(toasts).toEqual([said]);
  });
});
