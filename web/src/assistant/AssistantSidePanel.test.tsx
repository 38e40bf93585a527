import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { AssistantSidePanel, type AssistantSidePanelProps } from './AssistantSidePanel';
import type { SidePanelHost } from './sideSource';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const data = (aiConsent: boolean) => ({ me: { id: 'me', name: 'Ana', aiConsent }, people: [], conversations: [], waInbox: [] }) as unknown as Bootstrap;
const host: SidePanelHost = { useDraft: () => undefined, task: () => undefined, reminder: () => undefined };
const qx = (id: string, body = id) => ({ id, role: 'qx', body, createdAt: 't', quoted: null, extra: { pending: [], drafts: [], followUps: [], suggestions: [] } });

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => ((resolve = ok), (reject = fail)));
  return { promise, resolve, reject };
}

let root: Root;
let hostElement: HTMLElement;
const base: AssistantSidePanelProps = { source: 'c:a', chatName: 'Ops', quoted: [], onClearQuote: () => undefined, host, onClose: () => undefined };
const render = (props: Partial<AssistantSidePanelProps>) => act(async () => root.render(<AssistantSidePanel {...base} {...props} />));
const bodies = () => [...hostElement.querySelectorAll('.qxs-msg')].map((m) => m.textContent);

beforeEach(() => {
  clientStore.set({ data: data(true) });
  hostElement = document.createElement('div');
  document.body.append(hostElement);
  root = createRoot(hostElement);
});
afterEach(() => {
  act(() => root.unmount());
  hostElement.remove();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('AssistantSidePanel', () => {
  it('drops the answer of a source it left', async () => {
    const first = deferred<{ messages: unknown[]; pending: unknown }>();
    vi.spyOn(clientStore, 'qxSide').mockImplementation((source) => (source === 'c:a' ? first.promise : Promise.resolve({ messages: [qx('de b')], pending: null })));
    await render({ source: 'c:a' });
    await render({ source: 'c:b' });
    await act(async () => first.resolve({ messages: [qx('de a')], pending: null }));
    expect(bodies()).toEqual(['de b']);
  });

  it('handles an outside request once, after the session loaded', async () => {
    const session = deferred<{ messages: unknown[]; pending: unknown }>();
    vi.spyOn(clientStore, 'qxSide').mockReturnValue(session.promise);
    const ask = vi.spyOn(clientStore, 'qxSideAsk').mockResolvedValue({ message: qx('respuesta') });
    const request = { key: 7, kind: 'ask' as const, text: 'Resúmeme', ids: ['m1'] };
    await render({ request });
    expect(ask).not.toHaveBeenCalled();
    await act(async () => session.resolve({ messages: [qx('hola')], pending: null }));
    await render({ request });
    expect(ask.mock.calls).toEqual([['c:a', 'Resúmeme', ['m1']]]);
    expect(bodies()).toEqual(['hola', 'Resúmeme', 'respuesta']);
  });

  it('shows the consent banner for a refused load and loads again once consent is given', async () => {
    clientStore.set({ data: data(false) });
    const load = vi.spyOn(clientStore, 'qxSide').mockRejectedValueOnce(new ApiError(403, 'ai_consent_required', 'qx')).mockResolvedValue({ messages: [qx('hola')], pending: null });
    await render({});
    expect(hostElement.querySelector('.qx-consent-banner')).not.toBeNull();
    expect(hostElement.querySelector('textarea')!.disabled).toBe(true);
    await act(async () => clientStore.set({ data: data(true) }));
    expect(load).toHaveBeenCalledTimes(2);
    expect(bodies()).toEqual(['hola']);
    expect(hostElement.querySelector('textarea')!.disabled).toBe(false);
  });
});
