import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installShellStandIn, type ShellStandIn, type ShellStandInOptions } from '../../core/testing/shellStandIn';

// The bridge and the window are read once per page, so every test loads the modules afresh.
async function page(options?: ShellStandInOptions) {
  const shell = installShellStandIn(window, options);
  vi.resetModules();
  const desktop = await import('./index');
  const theme = await import('../theme');
  return { shell, desktop, theme };
}

// The first load compiles the modules, which on a busy machine takes longer than a test may; here it
// has its own time, and each test only evaluates them again.
beforeAll(() => page(), 60_000);

const commands = (shell: ShellStandIn, name: string) => shell.calls.filter((c) => c.cmd === name);

beforeEach(() => {
  history.replaceState(null, '', '/');
  localStorage.clear();
  document.documentElement.className = '';
});

afterEach(() => {
  delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
});

describe('navigateFromShell', () => {
  it.each<[unknown, string]>([
    ['/c/abc', '/c/abc'],
    ['/auth/sso?code=x1', '/auth/sso?code=x1'],
    ['//evil.test/c/abc', '/'],
    ['c/abc', '/'],
    ['', '/'],
    [null, '/'],
  ])('%j leaves the page at %s', async (path, where) => {
    const { desktop } = await page();
    const entries = history.length;
    desktop.navigateFromShell(path);
    expect(location.pathname + location.search).toBe(where);
    expect(history.length).toBe(where === '/' ? entries : entries + 1);
  });
});

describe('initDesktop', () => {
  it('opens the path a deep link left before the page listened, once', async () => {
    const { shell, desktop } = await page({ pendingPath: '/c/abc' });
    await desktop.initDesktop();
    expect(location.pathname).toBe('/c/abc');
    expect(shell.pendingPath).toBeNull();
    expect(commands(shell, 'take_pending_path')).toHaveLength(1);
  });

  it('opens each deep link while running and empties the shell\'s pending path', async () => {
    const { shell, desktop } = await page();
    await desktop.initDesktop();
    shell.pendingPath = '/c/abc';
    shell.emit('tolmur:navigate', '/c/abc');
    expect(location.pathname).toBe('/c/abc');
    expect(shell.pendingPath).toBeNull();

    shell.pendingPath = '//evil.test/x';
    shell.emit('tolmur:navigate', '//evil.test/x');
    expect(location.pathname).toBe('/c/abc');
    expect(shell.pendingPath).toBeNull();
  });

  it('reports the theme at start and only when the preference or the shown theme changes', async () => {
    const dark = vi.spyOn(window, 'matchMedia').mockReturnValue({
      matches: true,
      addEventListener() {},
    } as unknown as MediaQueryList);
    const { shell, desktop, theme } = await page();
    theme.initTheme();
    await desktop.initDesktop();
    expect(shell.theme).toEqual({ pref: 'system', dark: true });
    theme.setThemePreference('dark');
    theme.setThemePreference('dark');
    theme.applyTheme();
    expect(commands(shell, 'set_theme').map((c) => c.args)).toEqual([
      { pref: 'system', dark: true },
      { pref: 'dark', dark: true },
    ]);
    dark.mockRestore();
  });

  it('goes on when set_theme fails', async () => {
    const { shell, desktop } = await page({ failures: { set_theme: 'no window' } });
    await desktop.initDesktop();
    shell.emit('tolmur:navigate', '/c/abc');
    expect(location.pathname).toBe('/c/abc');
  });

  it('stops at a failing first step and reports it', async () => {
    const { shell, desktop } = await page({ failures: { 'plugin:event|listen': 'event.listen not allowed' } });
    await expect(desktop.initDesktop()).rejects.toBe('event.listen not allowed');
    expect(commands(shell, 'set_theme')).toEqual([]);
  });

  it('stops when the first take_pending_path fails', async () => {
    const { shell, desktop } = await page({ failures: { take_pending_path: 'busy' } });
    await expect(desktop.initDesktop()).rejects.toBe('busy');
    expect(commands(shell, 'set_theme')).toEqual([]);
  });

  it('turns the window being hidden to the tray into one tolmur:call-mini', async () => {
    const { shell, desktop } = await page();
    await desktop.initDesktop();
    const fired = vi.fn();
    window.addEventListener('tolmur:call-mini', fired);
    shell.emit('tolmur:closed', null);
    window.removeEventListener('tolmur:call-mini', fired);
    expect(fired).toHaveBeenCalledTimes(1);
  });
});

describe('setCallMini', () => {
  beforeEach(() => {
    vi.spyOn(window.screen, 'availWidth', 'get').mockReturnValue(1920);
    vi.spyOn(window.screen, 'availHeight', 'get').mockReturnValue(1040);
  });

  const windowCommands = (shell: ShellStandIn) =>
    shell.calls.filter((c) => c.cmd.startsWith('plugin:window|')).map((c) => [c.cmd.slice(14), c.args.value]);

  it('turns the window small in the bottom right corner, above the others, and back', async () => {
    const { shell, desktop } = await page({ window: { scaleFactor: 2, width: 2000, height: 1400, x: 300, y: 120, visible: false } });
    await desktop.setCallMini(true);
    expect(document.documentElement.classList.contains('call-mini')).toBe(true);
    expect(windowCommands(shell)).toEqual([
      ['scale_factor', undefined],
      ['inner_size', undefined],
      ['outer_position', undefined],
      ['set_min_size', { Logical: { width: 300, height: 220 } }],
      ['set_size', { Logical: { width: 400, height: 340 } }],
      ['set_position', { Logical: { x: 1500, y: 660 } }],
      ['set_always_on_top', true],
      ['show', undefined],
      ['unminimize', undefined],
    ]);
    expect(shell.window).toMatchObject({ width: 800, height: 680, x: 3000, y: 1320, alwaysOnTop: true, visible: true });

    shell.calls.length = 0;
    await desktop.setCallMini(false);
    expect(document.documentElement.classList.contains('call-mini')).toBe(false);
    expect(windowCommands(shell)).toEqual([
      ['set_always_on_top', false],
      ['set_min_size', { Logical: { width: 380, height: 560 } }],
      ['set_size', { Logical: { width: 1000, height: 700 } }],
      ['set_position', { Logical: { x: 150, y: 60 } }],
      ['set_focus', undefined],
    ]);
    expect(shell.window).toMatchObject({ width: 2000, height: 1400, x: 300, y: 120, alwaysOnTop: false });
    expect(shell.window.minSize).toEqual({ width: 380, height: 560 });
  });

  it('does nothing for on while small or off while normal', async () => {
    const { shell, desktop } = await page();
    await desktop.setCallMini(false);
    expect(windowCommands(shell)).toEqual([]);
    await desktop.setCallMini(true);
    const count = shell.calls.length;
    await desktop.setCallMini(true);
    expect(shell.calls.length).toBe(count);
  });

  it('places the window at the screen origin on a screen smaller than the offsets', async () => {
    vi.spyOn(window.screen, 'availWidth', 'get').mockReturnValue(300);
    vi.spyOn(window.screen, 'availHeight', 'get').mockReturnValue(200);
    const { shell, desktop } = await page();
    await desktop.setCallMini(true);
    expect(shell.window).toMatchObject({ x: 0, y: 0 });
  });

  it('ends the switch at a failing step and reports it', async () => {
    const { shell, desktop } = await page({ failures: { 'plugin:window|set_size': 'the window is gone' } });
    await expect(desktop.setCallMini(true)).rejects.toBe('the window is gone');
    expect(windowCommands(shell).map(([cmd]) => cmd)).toEqual(['scale_factor', 'inner_size', 'outer_position', 'set_min_size', 'set_size']);
    expect(shell.window.alwaysOnTop).toBe(false);
    // The geometry was saved, so switching back still restores it.
    delete shell.failures['plugin:window|set_size'];
    await desktop.setCallMini(false);
    expect(shell.window).toMatchObject({ width: 1280, height: 820, x: 100, y: 80 });
  });
});
