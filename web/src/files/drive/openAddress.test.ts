import { afterEach, describe, expect, it, vi } from 'vitest';
import { openHandedOutAddress } from './openAddress';

afterEach(() => {
  delete window.__TOLMUR_SHELL__;
  vi.restoreAllMocks();
});

describe('opening a handed-out address', () => {
  it('opens the window before the address arrives and points it there without its opener', async () => {
    const opened = { opener: window as unknown, location: { href: '' }, close: vi.fn() };
    const open = vi.spyOn(window, 'open').mockReturnValue(opened as unknown as Window);
    let give: (answer: { url: string }) => void = () => undefined;
    const done = openHandedOutAddress(() => new Promise((resolve) => (give = resolve)));
    expect(open).toHaveBeenCalledWith('', '_blank');
    expect(opened.opener).toBeNull();
    give({ url: 'https://files.test/open/t1' });
    await done;
    expect(opened.location.href).toBe('https://files.test/open/t1');
  });

  it('closes the window when the address fails or is not a web address', async () => {
    const opened = { opener: null, location: { href: '' }, close: vi.fn() };
    vi.spyOn(window, 'open').mockReturnValue(opened as unknown as Window);
    await expect(openHandedOutAddress(async () => ({ url: 'javascript:alert(1)' }))).rejects.toThrow();
    await expect(openHandedOutAddress(() => Promise.reject(new Error('404')))).rejects.toThrow('404');
    expect(opened.close).toHaveBeenCalledTimes(2);
    expect(opened.location.href).toBe('');
  });

  it('hands the address to the system opener inside the desktop shell and opens no window', async () => {
    const invoke = vi.fn().mockResolvedValue(null);
    window.__TOLMUR_SHELL__ = { invoke, listen: vi.fn() } as never;
    const open = vi.spyOn(window, 'open');
    await openHandedOutAddress(async () => ({ url: 'https://files.test/open/t2' }));
    expect(open).not.toHaveBeenCalled();
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://files.test/open/t2' });
  });
});
