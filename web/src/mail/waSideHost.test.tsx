import { afterEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { currentOverlay } from '../frame/overlays';
import { waSideHost } from './waSideHost';

afterEach(() => vi.restoreAllMocks());

describe('waSideHost', () => {
  it('does nothing once the chat guard of the latest render fails', async () => {
    const writes = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue();
    const notes = vi.spyOn(clientStore, 'request');
    const host = waSideHost({ accountId: 'a1', jid: 'x@s.whatsapp.net' }, 'Bruno', () => () => false);
    host.useDraft('Hola');
    await host.task({ title: 'Llamar' });
    await host.reminder({ title: 'Pagar' });
    expect([writes.mock.calls.length, notes.mock.calls.length, currentOverlay()]).toEqual([0, 0, null]);
  });
});
