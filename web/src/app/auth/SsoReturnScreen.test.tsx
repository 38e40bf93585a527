import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { clientStore } from '../../core/store/clientStore';
import { show, type Shown } from '../../frame/testing/render';
import { SsoReturnScreen } from './SsoReturnScreen';

let screen: Shown;
beforeEach(() => setLanguage('en'));
afterEach(() => screen.unmount());

describe('SsoReturnScreen', () => {
  it.each([
    ['/ajustes', '/ajustes'],
    ['//evil.example', '/'],
    ['/\\evil.example', '/'],
  ])('after success with next %j goes to %s, having removed the query first', async (next, landing) => {
    let addressDuring = '';
    vi.spyOn(clientStore, 'ssoComplete').mockImplementation(async () => {
      addressDuring = location.pathname + location.search;
    });
    screen = await show(`/auth/sso?code=abcdefghijklmnop&next=${encodeURIComponent(next)}`, <SsoReturnScreen />);
    expect(clientStore.ssoComplete).toHaveBeenCalledWith('abcdefghijklmnop');
    expect(addressDuring).toBe('/auth/sso');
    expect(location.pathname + location.search).toBe(landing);
  });

  it('an error in the query is shown through its code, without the service', async () => {
    const complete = vi.spyOn(clientStore, 'ssoComplete');
    screen = await show('/auth/sso?error=sso_cancelled&message=Cancelaste', <SsoReturnScreen />);
    expect(screen.$('[role="alert"]')!.textContent).toBe('You cancelled the sign-in.');
    expect(complete).not.toHaveBeenCalled();
  });

  it('a failed completion shows its text and the way back to sign in', async () => {
    vi.spyOn(clientStore, 'ssoComplete').mockRejectedValue(
      Object.assign(new Error('Vuelve a iniciar sesión desde esta app.'), { code: 'sso_state' }),
    );
    screen = await show('/auth/sso?code=abcdefghijklmnop', <SsoReturnScreen />);
    expect(screen.$('[role="alert"]')).not.toBeNull();
    await screen.press(screen.$('button'));
    expect(location.pathname).toBe('/login');
  });
});
