import { afterEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { claudeCommand, connectionState, formatAgo, mcpServerName, taskStatusLabel } from './agentRules';

const NOW = Date.parse('2026-12-16T12:00:00.000Z');
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

afterEach(() => setLanguage('es'));

describe('formatAgo', () => {
  it.each([
    [null, 'nunca', 'never'],
    [ago(-30), 'hace un momento', 'just now'],
    [ago(89), 'hace un momento', 'just now'],
    [ago(90), 'hace 2 min', '2 min ago'],
    [ago(3599), 'hace 60 min', '60 min ago'],
    [ago(3600), 'hace 1 h', '1 h ago'],
    [ago(13 * 86400 + 23 * 3600), 'hace 14 d', '14 d ago'],
  ])('%s', (instant, es, en) => {
    setLanguage('es');
    expect(formatAgo(instant, NOW)).toBe(es);
    setLanguage('en');
    expect(formatAgo(instant, NOW)).toBe(en);
  });

  it('writes a date from 14 days on', () => {
    setLanguage('en');
    expect(formatAgo(ago(14 * 86400), NOW)).toBe('Dec 2');
  });
});

describe('the connection chip and the MCP command', () => {
  it.each([
    [{ connected: true, lastUsedAt: ago(23 * 3600) }, 'on'],
    [{ connected: true, lastUsedAt: ago(25 * 3600) }, 'idle'],
    [{ connected: true, lastUsedAt: null }, 'idle'],
    [{ connected: false, lastUsedAt: ago(60) }, 'off'],
  ] as const)('%o is %s', (agent, state) => {
    expect(connectionState(agent, NOW)).toBe(state);
  });

  it('names the server after the agent, every other run of characters one hyphen', () => {
    expect(mcpServerName('Soporte Bot #1')).toBe('tolmur-soporte-bot-1');
    expect(mcpServerName('Ñandú--CRM')).toBe('tolmur--and-crm');
    expect(claudeCommand('Soporte Bot #1', 'https://x.test/api/mcp', 'tk')).toBe(
      'claude mcp add --transport http tolmur-soporte-bot-1 https://x.test/api/mcp --header "Authorization: Bearer tk"',
    );
  });

  it('labels known task statuses and shows others as they come', () => {
    setLanguage('en');
    expect([taskStatusLabel('in_progress'), taskStatusLabel('triage')]).toEqual(['In progress', 'triage']);
  });
});
