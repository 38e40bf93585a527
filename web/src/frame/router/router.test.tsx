import { afterEach, describe, expect, it, vi } from 'vitest';
import { parseRoute } from './parseRoute';
import { currentPathname, getQueryParam, navigate } from './navigate';

describe('parseRoute', () => {
  it.each([
    ['/', { name: 'today' }],
    ['/c/abc', { name: 'conversation', id: 'abc' }],
    ['/c/abc/extra', { name: 'conversation', id: 'abc' }],
    ['/c/a%20b', { name: 'conversation', id: 'a%20b' }],
    ['/w/ws1', { name: 'workspace', id: 'ws1' }],
    ['/c', { name: 'today' }],
    ['/w', { name: 'today' }],
    ['/supervision', { name: 'today' }],
    ['/ver', { name: 'today' }],
    ['/invite', { name: 'today' }],
    ['/llamada', { name: 'today' }],
    ['/archivo', { name: 'today' }],
    ['/confirmar', { name: 'today' }],
    ['/sala', { name: 'today' }],
    ['/login/anything', { name: 'login' }],
    ['/signup', { name: 'signup' }],
    ['/invite/t%2Bk', { name: 'invite', token: 't+k' }],
    ['/llamada/tok', { name: 'guestCall', token: 'tok' }],
    ['/archivo/tok', { name: 'fileLink', token: 'tok' }],
    ['/confirmar/tok', { name: 'confirmSignup', token: 'tok' }],
    ['/sala/x%20y', { name: 'room', code: 'x y' }],
    ['/cita/ana', { name: 'booking', slug: 'ana' }],
    ['/cita/r/tok', { name: 'bookingManage', token: 'tok' }],
    ['/cita/r', { name: 'booking', slug: 'r' }],
    ['/auth/sso', { name: 'sso' }],
    ['/auth/other', { name: 'today' }],
    ['/autorizar-ia', { name: 'mcpAuthorize' }],
    ['/conversaciones', { name: 'inbox' }],
    ['/grupos', { name: 'groups' }],
    ['/dms', { name: 'dms' }],
    ['/supervision/o1', { name: 'oversight', id: 'o1' }],
    ['/ver/c9', { name: 'readonly', id: 'c9' }],
    ['/espacios', { name: 'spaces' }],
    ['/participantes', { name: 'people' }],
    ['/directorio', { name: 'people' }],
    ['/ajustes', { name: 'settings' }],
    ['/asuntos', { name: 'issues' }],
    ['/trazo', { name: 'trazo' }],
    ['/agenda', { name: 'agenda' }],
    ['/share', { name: 'share' }],
    ['/whatsapp', { name: 'whatsapp' }],
    ['/whatsapp/acc1', { name: 'whatsapp' }],
    ['/whatsapp/acc%201/a%2Bb', { name: 'waChat', accountId: 'acc%201', jid: 'a+b' }],
    ['/archivos', { name: 'files' }],
    ['/ver-despues', { name: 'saved' }],
    ['/programados', { name: 'scheduled' }],
    ['/firmas', { name: 'signed' }],
    ['/llamadas', { name: 'calls' }],
    ['/correo', { name: 'mail' }],
    ['/notas', { name: 'notes' }],
    ['/alertas', { name: 'alerts' }],
    ['/comunidad', { name: 'community' }],
    ['/organizar', { name: 'organize' }],
    ['/agentes', { name: 'agents' }],
    ['/agents', { name: 'agents' }],
    ['/cuadricula', { name: 'grid' }],
    ['/nope', { name: 'today' }],
    ['/constructor', { name: 'today' }],
    ['/invite/%E0%A4%A', { name: 'today' }],
  ])('%s', (path, route) => {
    expect(parseRoute(path, false)).toEqual(route);
  });

  it.each([
    ['/', { name: 'bookingHome' }],
    ['/r', { name: 'bookingHome' }],
    ['/r/tok%2F1', { name: 'bookingManage', token: 'tok/1' }],
    ['/ana', { name: 'booking', slug: 'ana' }],
    ['/%E0%A4%A', { name: 'bookingHome' }],
  ])('booking host %s', (path, route) => {
    expect(parseRoute(path, true)).toEqual(route);
  });
});

describe('navigate', () => {
  afterEach(() => history.replaceState(null, '', '/'));

  it('moves, fires tolmur:navigate once, and ignores a move to the current path and query', () => {
    const fired = vi.fn();
    window.addEventListener('tolmur:navigate', fired);
    const before = history.length;
    navigate('/c/abc?m=3');
    expect(currentPathname()).toBe('/c/abc');
    expect(getQueryParam('m')).toBe('3');
    navigate('/c/abc?m=3');
    expect(fired).toHaveBeenCalledTimes(1);
    expect(history.length).toBe(before + 1);
    navigate('/c/abc?m=4');
    expect(fired).toHaveBeenCalledTimes(2);
    navigate('/c/abc?m=5', true);
    expect(history.length).toBe(before + 2);
    expect(getQueryParam('m')).toBe('5');
    expect(getQueryParam('x')).toBeNull();
    window.removeEventListener('tolmur:navigate', fired);
  });

  it('takes the focus away from the focused element', () => {
    const input = document.createElement('input');
    document.body.append(input);
    input.focus();
    expect(document.activeElement).toBe(input);
    navigate('/agenda');
    expect(document.activeElement).not.toBe(input);
    input.remove();
  });

  it('reports "/" at the site root', () => {
    history.replaceState(null, '', '/');
    expect(currentPathname()).toBe('/');
  });
});

describe('usePathname', () => {
  it('re-renders on every move, a new query or a back move included', async () => {
    const { act } = await import('react');
    const { show } = await import('../testing/render');
    const { usePathname } = await import('./navigate');
    history.replaceState(null, '', '/');
    const seen: string[] = [];
    function Probe() {
      const path = usePathname();
      seen.push(path + location.search);
      return null;
    }
    const screen = await show('/', <Probe />);
    await act(async () => navigate('/c/a?m=1'));
    await act(async () => navigate('/c/a?m=2'));
    await act(async () => {
      history.replaceState(null, '', '/agenda');
      window.dispatchEvent(new PopStateEvent('popstate'));
    });
    expect(seen).toEqual(['/', '/c/a?m=1', '/c/a?m=2', '/agenda']);
    screen.unmount();
  });
});
