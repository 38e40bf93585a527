import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { clientStore } from '../../core/store/clientStore';
import { AuthScreen } from './AuthScreen';
import { show, type Shown } from '../../frame/testing/render';

const where = vi.hoisted(() => ({ platform: 'windows', isDesktop: true }));
vi.mock('../../core/platform', async (original) => ({
  ...(await original<typeof import('../../core/platform')>()),
  get platform() {
    return where.platform;
  },
  get isDesktop() {
    return where.isDesktop;
  },
}));

let screen: Shown;
const invoke = vi.fn(async () => null);

beforeEach(() => {
  setLanguage('es');
  window.__TOLMUR_SHELL__ = { invoke, listen: () => () => undefined } as never;
});
afterEach(() => {
  screen.unmount();
  delete window.__TOLMUR_SHELL__;
  invoke.mockClear();
});

describe('AuthScreen inside the desktop shell', () => {
  beforeEach(() => Object.assign(where, { platform: 'windows', isDesktop: true }));

  it('opens single sign-on in the system browser, says so, and leaves the buttons usable', async () => {
    vi.spyOn(clientStore, 'ssoStartUrl').mockResolvedValue('https://svc.test/api/v1/auth/google/start?x=1');
    screen = await show('/login', <AuthScreen mode="login" after="/agenda" />);
    await screen.press(screen.$('.sso-btn'));
    expect(clientStore.ssoStartUrl).toHaveBeenCalledWith('google', { next: '/agenda', redirectScheme: 'tolmur' });
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://svc.test/api/v1/auth/google/start?x=1' });
    expect(screen.$('[role="status"]')!.textContent).toBe('Seguimos en tu navegador: al terminar, tolmur se abre solo.');
    expect(screen.$<HTMLButtonElement>('.sso-btn')!.disabled).toBe(false);
  });

  it('sign-up without joining shows the company twice, both editing one value', async () => {
    screen = await show('/signup', <AuthScreen mode="signup" after={null} />);
    const fields = screen.host.querySelectorAll<HTMLInputElement>('input[autocomplete="organization"]');
    expect(fields.length).toBe(2);
    expect(fields[1].required).toBe(true);
    await screen.type('.sso input[autocomplete="organization"]', 'Nueva SAS');
    expect(screen.host.querySelectorAll<HTMLInputElement>('input[autocomplete="organization"]')[1].value).toBe('Nueva SAS');
  });
});

describe('AuthScreen in a mobile shell', () => {
  beforeEach(() => Object.assign(where, { platform: 'android', isDesktop: false }));

  it('has no single sign-on block and asks for the company in the form', async () => {
    screen = await show('/signup', <AuthScreen mode="signup" after={null} />);
    expect(screen.$('.sso')).toBeNull();
    const company = screen.$<HTMLInputElement>('form input[autocomplete="organization"]')!;
    expect(company.required).toBe(true);
  });
});
