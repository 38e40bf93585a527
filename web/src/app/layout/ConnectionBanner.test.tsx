import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { CONNECTION_GRACE_MS, ConnectionBanner } from './AppLayout';

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.useFakeTimers();
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  clientStore.set({ connection: 'offline' });
});

const strip = () => shown!.$<HTMLElement>('.conn');
const connection = (value: 'offline' | 'connecting' | 'online') => act(async () => clientStore.set({ connection: value }));

describe('the connection strip', () => {
  it('says nothing while a page load connects within the grace, yet marks the page as not connected', async () => {
    clientStore.set({ connection: 'offline' });
    shown = await show('/', <ConnectionBanner />);
    await connection('connecting');
    expect(strip()!.hidden).toBe(true);
    expect(strip()!.textContent).toBe('');
    await connection('online');
    expect(strip()).toBeNull();
  });

  it('speaks once the connection takes longer than the grace', async () => {
    clientStore.set({ connection: 'connecting' });
    shown = await show('/', <ConnectionBanner />);
    await act(async () => vi.advanceTimersByTime(CONNECTION_GRACE_MS));
    expect(strip()!.hidden).toBe(false);
    expect(strip()!.textContent).toBe('Conectando…');
  });

  it('speaks at once when a tried connection fails', async () => {
    clientStore.set({ connection: 'offline' });
    shown = await show('/', <ConnectionBanner />);
    await connection('connecting');
    await connection('offline');
    expect(strip()!.hidden).toBe(false);
    expect(strip()!.textContent).toBe('Sin conexión. Tus mensajes quedan en cola y se envían al volver.');
  });
});
