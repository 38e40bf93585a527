import { afterEach, describe, expect, it } from 'vitest';
import type { WaAccount } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { WaAccountCard } from './WaAccountCard';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  setLanguage('es');
});

describe('a WhatsApp account card', () => {
  it.each([
    ['es', 1, 1, 'Conectado · 1 chat · 1 grupo'],
    ['es', 3, 0, 'Conectado · 3 chats · 0 grupos'],
    ['en', 1, 2, 'Connected · 1 chat · 2 groups'],
  ] as const)('counts in %s %i chats and %i groups with the right number', async (language, chats, groups, line) => {
    setLanguage(language);
    const account = { id: 'w1', status: 'connected', chats, groups } as WaAccount;
    shown = await show('/integraciones', <WaAccountCard a={account} onChanged={() => undefined} />);
    expect(shown.host.textContent).toContain(line);
  });
});
