import { afterEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { settle, show } from '../frame/testing/render';
import { sharedMailHtml, useSharedMail } from './sharedMailData';

afterEach(() => vi.restoreAllMocks());

describe('shared mail HTML', () => {
  it('is asked once per mail, and again once the session changed', async () => {
    let identity = '1:ana';
    vi.spyOn(clientStore, 'getSessionIdentity').mockImplementation(() => identity);
    const asked = vi.spyOn(clientStore, 'mailHtml').mockResolvedValue({ html: '<p>hola</p>' });
    expect(await sharedMailHtml('e1')).toBe('<p>hola</p>');
    expect(await sharedMailHtml('e1')).toBe('<p>hola</p>');
    expect(asked).toHaveBeenCalledTimes(1);
    identity = '2:bruno';
    await sharedMailHtml('e1');
    expect(asked).toHaveBeenCalledTimes(2);
  });

  it('counts a failed or empty answer as no HTML', async () => {
    vi.spyOn(clientStore, 'getSessionIdentity').mockReturnValue('3:ana');
    vi.spyOn(clientStore, 'mailHtml').mockRejectedValueOnce(new Error('down')).mockResolvedValueOnce({ html: '  ' });
    expect(await sharedMailHtml('x')).toBeNull();
    expect(await sharedMailHtml('y')).toBeNull();
  });
});

describe('shared mail loads', () => {
  it('join the load under way when a card mounts again before its batch answered', async () => {
    const load = vi.spyOn(clientStore, 'loadSharedMail').mockReturnValue(new Promise(() => {}));
    const Card = () => <span>{useSharedMail('e9').email?.id ?? '…'}</span>;
    const first = await show('/', <Card />);
    first.unmount();
    const second = await show('/', <Card />);
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
    second.unmount();
  });
});
