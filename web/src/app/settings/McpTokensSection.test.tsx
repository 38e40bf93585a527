import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import { McpTokensSection } from './McpTokensSection';
import { expiresAtFor, mcpAddCommandWithToken, tokenName } from './mcpTokens';
import type { McpToken } from './mcpTokens';

const grant = (id: string, extra: Partial<McpToken> = {}): McpToken => ({
  id,
  app: `App ${id}`,
  tokenHint: '…abcd',
  scopes: ['chats:read', 'whatsapp:read'],
  whatsapp: { mode: 'chosen', numbers: ['+57 300'] },
  waAccountIds: ['wa1'],
  lastUsedAt: null,
  expiresAt: null,
  today: [],
  ...extra,
});

let tokens: McpToken[];
let shown: Shown | null = null;
const writeText = vi.fn(async () => undefined);

beforeEach(() => {
  setLanguage('es');
  tokens = [grant('t1')];
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
  writeText.mockClear();
  vi.spyOn(clientStore, 'request').mockImplementation(async (path) => {
    if (path === '/whatsapp/accounts') return { accounts: [{ id: 'wa1', label: 'Ventas', kind: 'business', integrationsEnabled: true }, { id: 'wa2', label: 'Mío', kind: 'personal', integrationsEnabled: false }] };
    throw new Error(`unexpected ${path}`);
  });
  vi.spyOn(clientStore, 'mcpTokens').mockImplementation(async () => structuredClone(tokens));
  vi.spyOn(clientStore, 'mcpActivity').mockResolvedValue([]);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const button = (text: string) => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent === text);
const createButton = () => shown!.host.querySelector<HTMLButtonElement>('button[type="submit"]')!;

async function open() {
  shown = await show('/ajustes', <McpTokensSection />);
  await settle();
}

describe('connector token rules', () => {
  it('sends a blank name as "Mi IA" in every language', () => {
    setLanguage('en');
    expect(tokenName('   ')).toBe('Mi IA');
    expect(tokenName('  Claude ')).toBe('Claude');
  });

  it.each([
    ['never', null],
    ['30', '2026-01-31T00:00:00.000Z'],
    ['365', '2027-01-01T00:00:00.000Z'],
  ] as const)('expiry %s -> %s', (choice, at) => {
    expect(expiresAtFor(choice, Date.parse('2026-01-01T00:00:00Z'))).toBe(at);
  });

  it('builds the command with the bearer header in double quotes', () => {
    expect(mcpAddCommandWithToken('mcp_x', 'https://a.example/api/mcp')).toBe(
      'claude mcp add --transport http tolmur https://a.example/api/mcp --header "Authorization: Bearer mcp_x"',
    );
  });
});

describe('connector tokens section', () => {
  it('shows the page origin as the server address', async () => {
    await open();
    expect(shown!.$('[data-mcp-url]')!.textContent).toBe(`${location.origin}/api/mcp`);
  });

  it('creates with every scope as null, shows the token once, and clears the name', async () => {
    const create = vi.spyOn(clientStore, 'createMcpToken').mockImplementation(async () => {
      tokens = [...tokens, grant('t2', { app: 'Mi IA' })];
      return { token: 'mcp_secret' };
    });
    await open();
    await shown!.submit();
    await settle();
    expect(create).toHaveBeenCalledWith('Mi IA', { scopes: null, waAccountIds: null, expiresAt: null });
    expect(shown!.$('[data-mcp-token]')!.textContent).toBe('mcp_secret');
    expect(shown!.host.querySelectorAll('.mcp-grant')).toHaveLength(2);
    expect(shown!.host.textContent).toContain('Guárdalo ahora: no lo volverás a ver.');
  });

  it('sends the chosen scopes and disables creation with none ticked', async () => {
    const create = vi.spyOn(clientStore, 'createMcpToken').mockResolvedValue({ token: 'mcp_x' });
    await open();
    const boxes = [...shown!.host.querySelectorAll<HTMLInputElement>('input[data-scope]')];
    expect(boxes).toHaveLength(10);
    for (const box of boxes.slice(1)) await shown!.press(box);
    expect(createButton().disabled).toBe(false);
    await shown!.submit();
    await settle();
    expect(create.mock.calls[0][1]).toMatchObject({ scopes: ['chats:read'] });
    await shown!.press(boxes[0]);
    expect(createButton().disabled).toBe(true);
  });

  it('reads "Copiado" for 1.5 s after a copy', async () => {
    await open();
    vi.useFakeTimers();
    await shown!.press(button('Copiar'));
    expect(writeText).toHaveBeenCalledWith(expect.stringContaining('claude mcp add --transport http tolmur'));
    expect(button('Copiado')).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(1499));
    expect(button('Copiado')).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(1));
    expect(button('Copiado')).toBeUndefined();
  });

  it('lists a grant with its tags and lines; "Revocar" removes the row', async () => {
    tokens = [grant('t1', { oauth: true, scopes: ['chats:read', 'chats:write', 'whatsapp:read', 'whatsapp:send', 'whatsapp:draft', 'email', 'tasks:read', 'tasks:write', 'calendar', 'reading'], whatsapp: { mode: 'shared' }, waAccountIds: null })];
    const revoke = vi.spyOn(clientStore, 'revokeMcpToken').mockImplementation(async () => {
      tokens = [];
      return { ok: true };
    });
    await open();
    const row = shown!.$('[data-grant="t1"]')!;
    expect(row.textContent).toContain('OAuth');
    expect(row.textContent).toContain('Todos los permisos');
    expect(row.textContent).toContain('WhatsApp: los números compartidos con integraciones');
    expect(row.textContent).toContain('Sin usar');
    expect(row.querySelector('select')).toBeNull();
    await shown!.press(button('Revocar'));
    await settle();
    expect(revoke).toHaveBeenCalledWith('t1');
    expect(shown!.$('[data-grant="t1"]')).toBeNull();
  });

  it('changes the numbers of a grant with an explicit list', async () => {
    const update = vi.spyOn(clientStore, 'updateMcpToken').mockResolvedValue({ ok: true });
    await open();
    const menu = shown!.$<HTMLSelectElement>('[data-grant="t1"] select')!;
    expect([...menu.options].map((o) => o.textContent)).toEqual(['Números…', '✓ Ventas', 'Mío']);
    await act(async () => {
      menu.value = 'wa2';
      menu.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(update).toHaveBeenCalledWith('t1', { waAccountIds: ['wa1', 'wa2'] });
  });

  it('opens and hides the activity log', async () => {
    await open();
    await shown!.press(button('Ver bitácora'));
    await settle();
    expect(shown!.host.textContent).toContain('Ninguna IA ha usado tolmur todavía.');
    await shown!.press(button('Ocultar bitácora'));
    expect(shown!.host.textContent).not.toContain('Ninguna IA');
  });
});
