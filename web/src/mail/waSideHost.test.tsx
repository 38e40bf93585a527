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

  it.each([
    ['an account that can reply puts it in the composer', true, { composed: ['Hola'], copied: [] }],
    ['a read-only account copies it for WhatsApp', false, { composed: [], copied: ['Hola'] }],
  ])('a draft from the panel: %s', async (_, canReply, expected) => {
    const writes = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue();
    vi.spyOn(clientStore, 'isWaChatVisible').mockReturnValue(true);
    const composed: string[] = [];
    const host = waSideHost({ accountId: 'a1', jid: 'x@s.whatsapp.net' }, 'Bruno', () => () => true, () => (canReply ? (text) => composed.push(text) : null));
    host.useDraft('Hola');
    await Promise.resolve();
    expect({ composed, copied: writes.mock.calls.map(([text]) => text) }).toEqual(expected);
  });
});
