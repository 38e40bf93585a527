import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/helpers', async (original) => ({
  ...(await original<typeof import('../../core/helpers')>()),
  absoluteUrl: (path: string) => `https://chat.example.com${path}`,
}));

const { mcpServerAddress } = await import('./mcpTokens');

afterEach(() => vi.unstubAllGlobals());

describe('connector address', () => {
  it('uses the service origin inside the shell page scheme', () => {
    vi.stubGlobal('location', { protocol: 'tolmur-app:', origin: 'tolmur-app://localhost' });
    expect(mcpServerAddress()).toBe('https://chat.example.com/api/mcp');
  });

  it('uses the page origin over the web', () => {
    vi.stubGlobal('location', { protocol: 'https:', origin: 'https://web.example.org' });
    expect(mcpServerAddress()).toBe('https://web.example.org/api/mcp');
  });
});
