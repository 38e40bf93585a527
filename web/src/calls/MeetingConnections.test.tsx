import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import { installShellStandIn } from '../core/testing/shellStandIn';
import { MeetingConnections, startProviderConnection } from './MeetingConnections';
import { PROVIDER_PROOF_KEY } from './providerProof';

vi.mock('../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));

const data = { me: { id: 'u1', name: 'Ana' }, people: [], organizations: [], workspaces: [], conversations: [], waInbox: [] } as Bootstrap;
const connections = [
  { provider: 'google', label: 'Google Meet', available: true, status: 'active', accountEmail: 'ana@andes.test' },
  { provider: 'microsoft', label: 'Microsoft Teams', available: true, status: 'reconnect' },
  { provider: 'zoom', label: 'Zoom', available: false, status: 'none', unavailableReason: null },
];

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  sessionStorage.clear();
  clientStore.set({ data });
  vi.spyOn(clientStore, 'meetingConnections').mockResolvedValue({ connections });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.mocked(showToast).mockClear();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('meeting connections', () => {
  it('lists each provider with its state and the buttons it allows', async () => {
    shown = await show('/ajustes', <MeetingConnections />);
    await settle();
    const row = (p: string) => shown!.$(`[data-provider="${p}"]`)!;
    expect(shown.$('#reuniones')).not.toBeNull();
    expect(row('google').textContent).toContain('Conectada · ana@andes.test');
    expect([...row('google').querySelectorAll('button')].map((b) => b.textContent)).toEqual(['Desconectar']);
    expect([...row('microsoft').querySelectorAll('button')].map((b) => b.textContent)).toEqual(['Volver a conectar', 'Desconectar']);
    expect(row('zoom').querySelector('.error')!.textContent).toBe('No disponible todavía');
    expect(row('zoom').querySelectorAll('button')).toHaveLength(0);
  });

  it('confirms a receipt with the tab\'s proof, drops the query and says which app connected', async () => {
    sessionStorage.setItem(PROVIDER_PROOF_KEY, JSON.stringify({ provider: 'zoom', userId: 'u1', verifier: 'B'.repeat(43), createdAt: Date.now() }));
    const confirm = vi.spyOn(clientStore, 'confirmMeetingProvider').mockResolvedValue({ provider: 'zoom' });
    shown = await show('/ajustes?provider=zoom&receipt=zoom%3Aabc#reuniones', <MeetingConnections />);
    await settle();
    expect(location.search).toBe('');
    expect(location.hash).toBe('#reuniones');
    expect(confirm).toHaveBeenCalledWith('zoom:abc', 'B'.repeat(43));
    expect(showToast).toHaveBeenCalledWith('Zoom quedó conectado');
    expect(sessionStorage.getItem(PROVIDER_PROOF_KEY)).toBeNull();
  });

  it.each([
    ['cancelled', 'Cancelaste la conexión'],
    ['denied', 'No se pudo conectar (denied)'],
  ])('a return with the error %s clears the proof and tells', async (error, text) => {
    sessionStorage.setItem(PROVIDER_PROOF_KEY, '{}');
    shown = await show(`/ajustes?provider=google&error=${error}`, <MeetingConnections />);
    await settle();
    expect(showToast).toHaveBeenCalledWith(text);
    expect(sessionStorage.getItem(PROVIDER_PROOF_KEY)).toBeNull();
  });
});

describe('starting a connection', () => {
  const consent = '/api/v1/meetings/provider/google/consent?flow=f1';

  it('leaves this tab for the consent page over the web, with the proof stored first', async () => {
    const assign = vi.fn();
    vi.stubGlobal('location', { ...location, assign });
    const connect = vi.spyOn(clientStore, 'connectMeetingProvider').mockResolvedValue({ url: consent });
    await startProviderConnection('google');
    vi.unstubAllGlobals();
    expect(connect.mock.calls[0]![1]).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(JSON.parse(sessionStorage.getItem(PROVIDER_PROOF_KEY)!)).toMatchObject({ provider: 'google', userId: 'u1' });
    expect(assign).toHaveBeenCalledWith(consent);
  });

  it("inside the shell, hands the service's consent address to the system's opener", async () => {
    const shell = installShellStandIn(window);
    vi.spyOn(clientStore, 'connectMeetingProvider').mockResolvedValue({ url: consent });
    try {
      await startProviderConnection('google');
    } finally {
      delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
    }
    expect(shell.calls).toEqual([{ cmd: 'plugin:opener|open_url', args: { url: `${location.origin}${consent}` } }]);
  });
});
