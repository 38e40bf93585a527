import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { highlightPieces, readResults } from './messageSearch';
import { MessageSearchResults } from './MessageSearchResults';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

beforeEach(() => {
  setLanguage('es');
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe('message search helpers', () => {
  it.each([
    ['hola mundo', [[0, 4]], [['hola', true], [' mundo', false]]],
    ['hola mundo', [[5, 5]], [['hola ', false], ['mundo', true]]],
    ['abc', [[1, 1], [0, 2]], [['ab', true], ['c', false]]],
    ['abc', [[2, 99]], [['ab', false], ['c', true]]],
    // A range that would cut an emoji in half takes the whole character on each side.
    ['a😀b😀c', [[2, 3]], [['a', false], ['😀b', true], ['😀c', false]]],
  ] as const)('highlights %j at %j without losing text', (snippet, matches, expected) => {
    const pieces = highlightPieces(snippet, matches as unknown as [number, number][]);
    expect(pieces.map((p) => [p.text, p.hit])).toEqual(expected);
    expect(pieces.map((p) => p.text).join('')).toBe(snippet);
  });

  it('skips results without a message to open', () => {
    const read = readResults([null, { message: { id: 'm', conversationId: 'c', seq: 3, body: 'x' }, snippet: 's', matches: [[0, 1], 'x'] }, { message: { id: 'n' } }]);
    expect(read).toEqual([{ message: { id: 'm', conversationId: 'c', seq: 3, body: 'x' }, field: null, snippet: 's', matches: [[0, 1]] }]);
  });
});

describe('MessageSearchResults', () => {
  async function render(query: string, hasQuick = false) {
    const host = document.createElement('div');
    const root = createRoot(host);
    await act(async () => root.render(<MessageSearchResults query={query} hasQuick={hasQuick} />));
    return { host, root, rerender: (q: string) => act(async () => root.render(<MessageSearchResults query={q} hasQuick={hasQuick} />)) };
  }

  it('sends nothing for one character and one request after the last keystroke', async () => {
    const search = vi.spyOn(clientStore, 'searchAll').mockResolvedValue({ results: [], hasMore: false });
    const view = await render('h');
    await act(async () => void vi.advanceTimersByTime(1000));
    expect(search).not.toHaveBeenCalled();
    await view.rerender('ho');
    await act(async () => void vi.advanceTimersByTime(200));
    await view.rerender('hol');
    await act(async () => void vi.advanceTimersByTime(350));
    expect(search).toHaveBeenCalledTimes(1);
    expect(search.mock.calls[0].slice(0, 3)).toEqual(['hol', undefined, 20]);
    expect(view.host.textContent).toContain('Nada coincide con «hol».');
    await act(async () => view.root.unmount());
  });

  it('discards a slow answer to an older query and says only that no message matches beside quick results', async () => {
    const answers: ((v: { results: unknown[]; hasMore: boolean }) => void)[] = [];
    vi.spyOn(clientStore, 'searchAll').mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const view = await render('ope', true);
    await act(async () => void vi.advanceTimersByTime(350));
    expect(view.host.textContent).toContain('Mensajes · …');
    await view.rerender('oper');
    await act(async () => void vi.advanceTimersByTime(350));
    await act(async () => answers[1]({ results: [], hasMore: false }));
    await act(async () => answers[0]({ results: [{ message: { id: 'old', conversationId: 'c', seq: 1, createdAt: '2026-01-01T00:00:00Z' }, snippet: 'viejo', matches: [] }], hasMore: false }));
    expect(view.host.textContent).not.toContain('viejo');
    expect(view.host.textContent).toContain('Ningún mensaje con eso.');
    await act(async () => view.root.unmount());
  });

  it('keeps the shown results when a later page fails, and claims no empty result after a failed first page', async () => {
    const hit = (id: string, createdAt: string) => ({ message: { id, conversationId: 'c', seq: 1, createdAt }, snippet: id, matches: [] });
    const search = vi.spyOn(clientStore, 'searchAll').mockResolvedValueOnce({ results: [hit('primero', '2026-01-02T00:00:00Z')], hasMore: true });
    const view = await render('pri');
    await act(async () => void vi.advanceTimersByTime(350));
    search.mockRejectedValueOnce(new Error('down'));
    await act(async () => (view.host.querySelector('.msg-results > .btn') as HTMLButtonElement).click());
    expect(search.mock.calls[1]?.[1]).toBe('2026-01-02T00:00:00Z');
    expect(view.host.textContent).toContain('primero');
    search.mockRejectedValueOnce(new Error('down'));
    await view.rerender('prim');
    await act(async () => void vi.advanceTimersByTime(350));
    expect(view.host.textContent).toBe('Mensajes');
    await act(async () => view.root.unmount());
  });
});
