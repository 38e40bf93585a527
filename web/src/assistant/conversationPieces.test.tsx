import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap, Message } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { assistantUserId } from '../frame/kit';
import { ToastHost } from '../frame/overlays';
import { AiConsentBanner } from './AiConsentBanner';
import { AssistantActionsMessage } from './AssistantActionsCard';
import { openAssistantChat, saveToNotes } from './assistantEntry';
import type { ProposedAction, QxActionsPayload } from './assistantRules';
import { AssistantThinking } from './AssistantThinking';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const people = [
  { id: 'me', name: 'Ana Restrepo' },
  { id: 'bruno', name: 'Bruno Salazar' },
];
const data = (aiConsent = false) =>
  ({ me: { id: 'me', name: 'Ana Restrepo', aiConsent }, people, organizations: [], workspaces: [], conversations: [{ id: 'qx-chat', kind: 'direct' }], features: {} }) as unknown as Bootstrap;

const action = (id: string, fields: Partial<ProposedAction> = {}): ProposedAction => ({
  id, kind: 'send_message', target: 'Carla', text: `texto ${id}`, status: 'pending', token: `tok-${id}-0123456789`, ...fields,
});
const payloadMessage = (p: Partial<QxActionsPayload>, body?: string): Message => ({
  id: 'm1', conversationId: 'c1', seq: 3, kind: 'text', authorId: assistantUserId, createdAt: '2026-09-29T15:00:00Z',
  body: body ?? JSON.stringify({ k: 'qx.actions', forUserId: 'me', actions: [], ...p }),
});

let sent: { path: string; json: unknown }[];
let fail: Record<string, ApiError | undefined>;
let roots: Root[] = [];
const $ = (selector: string) => document.body.querySelector<HTMLElement>(selector);
const $$ = (selector: string) => [...document.body.querySelectorAll<HTMLElement>(selector)];
const buttonIn = (scope: Element, name: string) => [...scope.querySelectorAll('button')].find((b) => b.textContent?.trim() === name) ?? null;
const flush = () =>
  act(async () => {
    for (let i = 0; i < 6; i++) await Promise.resolve();
  });

async function render(element: React.ReactNode) {
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  roots.push(root);
  await act(async () => root.render(element));
  return root;
}
async function click(element: Element | null) {
  if (!element) throw new Error('nothing to click');
  await act(async () => {
    element.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
  await flush();
}

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: data() });
  sent = [];
  fail = {};
  vi.spyOn(clientStore, 'request').mockImplementation(async (path: string, options = {}) => {
    sent.push({ path, json: options.json });
    const error = fail[path];
    if (error) throw error;
    if (path === '/assistant/chat' || path === '/me/notes') return { id: path === '/me/notes' ? 'notes' : 'qx-chat' };
    return {};
  });
});
afterEach(() => {
  for (const root of roots) act(() => root.unmount());
  roots = [];
  document.body.replaceChildren();
  vi.useRealTimers();
  vi.restoreAllMocks();
  clientStore.set({ data: null, conversations: {} });
});

describe('the actions of an assistant message', () => {
  it('runs with the message and action ids, reads done at once, and takes undo and link from the updated message', async () => {
    const root = await render(<AssistantActionsMessage m={payloadMessage({ actions: [action('a')] })} />);
    await click(buttonIn($('.qx-action')!, 'Enviar'));
    expect(sent).toEqual([{ path: '/assistant/run', json: { token: action('a').token, messageId: 'm1', actionId: 'a' } }]);
    expect($('.qx-action-status')?.textContent).toBe('hecho');
    expect(buttonIn($('.qx-action')!, 'Deshacer')).toBeNull();
    // The service's edit of the message brings the undo token and the link.
    const updated = payloadMessage({ actions: [action('a', { status: 'done', token: undefined, undoToken: 'undo-0123456789', link: '/c/ops' })] });
    await act(async () => root.render(<AssistantActionsMessage m={updated} />));
    await click(buttonIn($('.qx-action')!, 'Deshacer'));
    expect(sent.at(-1)).toEqual({ path: '/assistant/run', json: { token: 'undo-0123456789', messageId: 'm1', actionId: 'a' } });
    expect($('.qx-action-status')?.textContent).toBe('deshecho');
    expect(buttonIn($('.qx-action')!, 'Deshacer')).toBeNull();
  });

  it('a failed run reads failed with its error and offers no run', async () => {
    fail['/assistant/run'] = new ApiError(409, 'already_used', 'Esa acción ya se usó');
    await render(<AssistantActionsMessage m={payloadMessage({ actions: [action('a')] })} />);
    await click(buttonIn($('.qx-action')!, 'Enviar'));
    expect($('.qx-action')?.textContent).toContain('falló');
    expect($('.qx-action-error')?.textContent).toBe('Esa acción ya se usó');
    expect(buttonIn($('.qx-action')!, 'Enviar')).toBeNull();
  });

  it.each(['run', 'undo'])('the answer to a %s that arrives after the session changed changes nothing', async (step) => {
    let answer: (error: ApiError) => void = () => undefined;
    vi.mocked(clientStore.request).mockImplementation((path: string, options = {}) => {
      sent.push({ path, json: options.json });
      return new Promise((_done, failed) => (answer = failed));
    });
    const a = step === 'run' ? action('a') : action('a', { status: 'done', token: undefined, undoToken: 'undo-0123456789' });
    await render(<AssistantActionsMessage m={payloadMessage({ actions: [a] })} />);
    await click(buttonIn($('.qx-action')!, step === 'run' ? 'Enviar' : 'Deshacer'));
    (clientStore as unknown as { sessionGeneration: number }).sessionGeneration += 1;
    await act(async () => answer(new ApiError(500, 'internal', 'tarde')));
    await flush();
    expect($('.qx-action-status')?.textContent).toBe('hecho');
    expect($('.qx-action-error')).toBeNull();
  });

  it('discard reads "Descartado" at once and then tells the service, whose failure is ignored', async () => {
    fail['/assistant/actions/discard'] = new ApiError(500, 'internal', 'boom');
    await render(<AssistantActionsMessage m={payloadMessage({ actions: [action('a')] })} />);
    await click(buttonIn($('.qx-action')!, 'Descartar'));
    expect($('.qx-action-error')?.textContent).toBe('Descartado');
    expect(sent).toEqual([{ path: '/assistant/actions/discard', json: { messageId: 'm1', actionId: 'a' } }]);
    expect($('.toast')).toBeNull();
  });

  it('another version and the suggestion chips write in the conversation', async () => {
    const send = vi.spyOn(clientStore, 'send').mockResolvedValue(undefined);
    await render(<AssistantActionsMessage m={payloadMessage({ actions: [action('a', { target: 'Bruno Salazar' })], suggestions: ['Gracias'] })} />);
    await click(buttonIn($('.qx-action')!, 'Otra versión'));
    await click(buttonIn(document.body, 'Gracias'));
    expect(send.mock.calls).toEqual([
      ['c1', 'Redacta otra versión del mensaje para Bruno Salazar'],
      ['c1', 'Gracias'],
    ]);
  });

  it('another person\'s actions are read-only lines with their first name', async () => {
    await render(<AssistantActionsMessage m={payloadMessage({ forUserId: 'bruno', actions: [action('a', { target: 'Carla', text: 'Listo' })], suggestions: ['Gracias'] })} />);
    expect($$('.qx-others li').map((li) => li.textContent)).toEqual(['Para Bruno: Carla · Listo']);
    expect($$('button')).toEqual([]);
  });

  it('a body that does not parse shows nothing', async () => {
    await render(<AssistantActionsMessage m={payloadMessage({}, '{"k":"qx.actions",nope')} />);
    expect(document.body.textContent).toBe('');
  });
});

describe('the consent banner', () => {
  it('posts the consent, reloads the bootstrap, and every banner goes at once', async () => {
    const reload = vi.spyOn(clientStore, 'loadBootstrap').mockImplementation(async () => {
      clientStore.set({ data: data(true) });
      return data(true);
    });
    await render(<AiConsentBanner />);
    await render(<AiConsentBanner />);
    expect($$('.qx-consent-banner')).toHaveLength(2);
    await click(buttonIn($('.qx-consent-banner')!, 'Autorizar qx'));
    expect(sent).toEqual([{ path: '/assistant/consent', json: { on: true } }]);
    expect(reload).toHaveBeenCalledOnce();
    expect($$('.qx-consent-banner')).toHaveLength(0);
  });
});

describe('the thinking line', () => {
  it('shows for 90 s after my request, re-checked every 5 s, and goes with the answer', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    const start = Date.parse('2026-09-29T15:00:00Z');
    vi.setSystemTime(start);
    const mine: Message = { id: 'x', conversationId: 'g', seq: 1, kind: 'text', authorId: 'me', body: 'hola @QX', createdAt: new Date(start).toISOString() };
    clientStore.set({ conversations: { g: { messages: [mine], lastEventSeq: 1, hasMore: false, loaded: true, loading: false } } });
    await render(<AssistantThinking conversationId="g" inDm={false} />);
    expect($('.qx-thinking')?.textContent).toBe('qx está pensando…');
    await act(async () => void vi.advanceTimersByTime(90_000));
    expect($('.qx-thinking')).not.toBeNull();
    await act(async () => void vi.advanceTimersByTime(5000));
    expect($('.qx-thinking')).toBeNull();

    vi.setSystemTime(start);
    await act(async () => clientStore.set({ conversations: { g: { messages: [{ ...mine, id: 'y', seq: 2 }], lastEventSeq: 2, hasMore: false, loaded: true, loading: false } } }));
    expect($('.qx-thinking')).not.toBeNull();
    const answer: Message = { id: 'z', conversationId: 'g', seq: 3, kind: 'text', authorId: assistantUserId, body: 'hola', createdAt: new Date(start).toISOString() };
    await act(async () => clientStore.set({ conversations: { g: { messages: [mine, answer], lastEventSeq: 3, hasMore: false, loaded: true, loading: false } } }));
    expect($('.qx-thinking')).toBeNull();
  });
});

describe('entry functions', () => {
  it('saves a copy in the notes with where it came from, and toasts with a way there', async () => {
    const send = vi.spyOn(clientStore, 'send').mockResolvedValue(undefined);
    const reload = vi.spyOn(clientStore, 'loadBootstrap').mockResolvedValue(data());
    await render(<ToastHost />);
    const message: Message = { id: 'm9', conversationId: 'ops', seq: 9, authorId: 'bruno', body: 'Cargue listo', createdAt: '2026-09-29T14:00:00Z' };
    await act(async () => saveToNotes(message, 'Bruno Salazar'));
    expect(reload).toHaveBeenCalledOnce();
    expect(send).toHaveBeenCalledWith('notes', 'Cargue listo', null, { source: 'brondix', author: 'Bruno Salazar', sentAt: '2026-09-29T14:00:00Z', fromConversationId: 'ops' });
    expect(document.body.textContent).toContain('Guardado en tus notas');
    await click(buttonIn(document.body, 'Abrir'));
    expect(location.pathname).toBe('/c/notes');
  });

  it('asks the service for the assistant chat once per page load', async () => {
    await openAssistantChat();
    await openAssistantChat();
    expect(sent.filter((s) => s.path === '/assistant/chat')).toHaveLength(1);
    expect(location.pathname).toBe('/c/qx-chat');
  });
});
