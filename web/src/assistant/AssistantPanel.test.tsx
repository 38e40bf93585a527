import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import type { AssistantTurn, ProposedAction } from './assistantRules';
import { AssistantPanel } from './AssistantPanel';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const data = { me: { id: 'me', name: 'Ana Restrepo' }, people: [], organizations: [], workspaces: [], conversations: [], features: {} } as unknown as Bootstrap;

interface Sent {
  path: string;
  json: Record<string, unknown> | undefined;
}
let sent: Sent[];
/** How the service answers each path; a thrown error is the request's failure. */
let answers: Record<string, (json: Record<string, unknown> | undefined) => unknown>;

const action = (id: string, fields: Partial<ProposedAction> = {}): ProposedAction => ({
  id, kind: 'send_message', target: 'Bruno Salazar', text: `texto ${id}`, status: 'pending', token: `tok-${id}-0123456789`, ...fields,
});
const user = (content: string): AssistantTurn => ({ role: 'user', content, at: 1 });
const proposal = (...actions: ProposedAction[]): AssistantTurn => ({ role: 'assistant', content: 'Propongo', at: 2, actions });

const stored = (userId = 'me') => JSON.parse(localStorage.getItem(`tolmur:assistant:${userId}`) ?? '[]') as AssistantTurn[];
const paths = () => sent.map((s) => s.path);

let root: Root | null = null;
let host: HTMLElement;
const $ = <T extends HTMLElement = HTMLElement>(selector: string) => document.body.querySelector<T>(selector);
const buttonNamed = (name: string, scope: ParentNode = document.body) =>
  [...scope.querySelectorAll('button')].find((b) => b.textContent?.trim() === name || b.getAttribute('aria-label') === name) ?? null;
const flush = () => act(async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
});

async function open(turns: AssistantTurn[] = [], userId = 'me', onClose = () => undefined) {
  if (turns.length) localStorage.setItem(`tolmur:assistant:${userId}`, JSON.stringify(turns));
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<AssistantPanel userId={userId} listenOnOpen={false} onClose={onClose} />));
}

function close() {
  act(() => root?.unmount());
  root = null;
  host?.remove();
}

async function click(element: Element | null) {
  if (!element) throw new Error('nothing to click');
  await act(async () => element.dispatchEvent(new MouseEvent('click', { bubbles: true })));
  await flush();
}

async function typeIn(box: HTMLTextAreaElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!;
  await act(async () => {
    setter.call(box, value);
    box.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Types and sends a text from the panel's box, allowing the consent when it is asked. */
async function ask(text: string, allow = true) {
  await typeIn($<HTMLTextAreaElement>('.qx-form textarea')!, text);
  await act(async () => $('.qx-form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })));
  await flush();
  if (allow && $('.qx-consent')) await click(buttonNamed('Permitir'));
}

beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data });
  sent = [];
  answers = {
    '/assistant/turn': () => ({ reply: 'Hola', actions: [], suggestions: [] }),
    '/assistant/run': () => ({ undoToken: 'undo-0123456789' }),
  };
  vi.spyOn(clientStore, 'request').mockImplementation(async (path: string, options = {}) => {
    const json = options.json as Record<string, unknown> | undefined;
    sent.push({ path, json });
    const answer = answers[path.split('?')[0]];
    if (!answer) throw new Error(`unexpected ${path}`);
    return answer(json);
  });
});
afterEach(() => {
  close();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('confirming phrases', () => {
  it.each([
    ['Sí, envíalo.', [action('a'), action('b')], 'Listo, envié los 2.'],
    ['dale', [action('a'), action('b')], 'Listo, envié los 2.'],
    ['send them', [action('a'), action('b')], 'Listo, envié los 2.'],
    ['Sí, envíalo.', [action('a'), action('b', { status: 'done', token: undefined })], 'Listo, lo envié.'],
  ])('%j with the latest proposal pending runs it without a turn request', async (text, actions, said) => {
    await open([proposal(...actions)]);
    await ask(text);
    const runs = actions.filter((a) => a.status === 'pending');
    expect(paths()).toEqual(runs.map(() => '/assistant/run'));
    expect(sent.map((s) => s.json?.token)).toEqual(runs.map((a) => a.token));
    expect(stored().at(-1)).toMatchObject({ role: 'assistant', content: said });
  });

  it('leaves an older proposal\'s pending action pending', async () => {
    await open([proposal(action('old')), user('y además'), proposal(action('new'))]);
    await ask('dale');
    expect(sent.map((s) => s.json?.token)).toEqual([action('new').token]);
    expect(stored()[0].actions?.[0]).toMatchObject({ id: 'old', status: 'pending', token: action('old').token });
    expect(stored()[2].actions?.[0]).toMatchObject({ id: 'new', status: 'done', undoToken: 'undo-0123456789' });
    expect(stored()[2].actions?.[0].token).toBeUndefined();
  });

  it.each([
    ['a phrase that says more', 'envíalo mañana', [proposal(action('a'))]],
    ['nothing pending in the latest proposal', 'dale', [proposal(action('old')), proposal(action('n', { status: 'done', token: undefined }))]],
  ])('%s goes to the assistant', async (_, text, turns) => {
    await open(turns);
    await ask(text);
    expect(paths()).toEqual(['/assistant/turn']);
  });
});

describe('turn requests', () => {
  it('carry the consent, time zone, language and the last 20 of 45 turns', async () => {
    const history = Array.from({ length: 45 }, (_, i) => user(`turno ${i}`));
    history[40] = proposal(action('a', { target: 'Ana', text: 'Hola Ana' }));
    await open(history);
    await ask('y ahora');
    const body = sent[0].json!;
    const messages = body.messages as { role: string; content: string }[];
    expect(body).toMatchObject({ aiConsent: true, timezone: Intl.DateTimeFormat().resolvedOptions().timeZone, lang: 'es' });
    // The stored 40 and the new turn: the request holds the last 20.
    expect(messages).toHaveLength(20);
    expect(messages.at(-1)).toEqual({ role: 'user', content: 'y ahora' });
    expect(messages).toContainEqual({ role: 'assistant', content: 'Propongo\n[pending: send_message → Ana: Hola Ana]' });
  });

  it('ask consent again after reopening, and a cancelled consent sends nothing', async () => {
    await open();
    await ask('hola');
    expect(paths()).toEqual(['/assistant/turn']);
    await ask('otra vez');
    expect($('.qx-consent')).toBeNull();
    close();
    await open();
    await ask('de nuevo', false);
    expect($('.qx-consent')).not.toBeNull();
    await click(buttonNamed('Cancelar', $('.qx-consent')!));
    expect(paths()).toEqual(['/assistant/turn', '/assistant/turn']);
    expect($('.qx-consent')).toBeNull();
  });

  it('a 503 reads unavailable and its retry sends the same turn without adding it again', async () => {
    answers['/assistant/turn'] = () => {
      throw new ApiError(503, 'unavailable', 'down');
    };
    await open();
    await ask('hola');
    expect($('.qx-failure')?.textContent).toContain('qx no está disponible ahora mismo.');
    answers['/assistant/turn'] = () => ({ reply: 'Ya estoy', actions: [] });
    await click(buttonNamed('Reintentar'));
    expect(paths()).toEqual(['/assistant/turn', '/assistant/turn']);
    expect(stored().map((t) => t.content)).toEqual(['hola', 'Ya estoy']);
  });

  it.each(['', '  \n '])('an answer of %j is not kept: it reads unavailable, and its retry goes with the user turn last', async (reply) => {
    answers['/assistant/turn'] = () => ({ reply, actions: [] });
    await open();
    await ask('hola');
    expect($('.qx-failure')?.textContent).toContain('qx no está disponible ahora mismo.');
    expect(stored().map((t) => t.content)).toEqual(['hola']);
    answers['/assistant/turn'] = () => ({ reply: 'Ya estoy', actions: [] });
    await click(buttonNamed('Reintentar'));
    expect(sent[1].json!.messages).toEqual([{ role: 'user', content: 'hola' }]);
    expect(stored().map((t) => t.content)).toEqual(['hola', 'Ya estoy']);
  });

  it('leave out a blank turn kept by an earlier version', async () => {
    await open([user('hola'), { role: 'assistant', content: '', at: 2 }]);
    await ask('sigues ahí');
    expect(sent[0].json!.messages).toEqual([
      { role: 'user', content: 'hola' },
      { role: 'user', content: 'sigues ahí' },
    ]);
  });

  it('other failures read as their error', async () => {
    answers['/assistant/turn'] = () => {
      throw new ApiError(400, 'invalid_request', 'Pedido inválido');
    };
    await open();
    await ask('hola');
    expect($('.qx-failure')?.textContent).toContain('Pedido inválido');
  });

  it('an answer that arrives after closing changes nothing', async () => {
    let answer: (value: unknown) => void = () => undefined;
    answers['/assistant/turn'] = () => new Promise((done) => (answer = done));
    await open();
    await ask('hola');
    close();
    await act(async () => answer({ reply: 'tarde', actions: [] }));
    await flush();
    expect(stored().map((t) => t.content)).toEqual(['hola']);
  });
});

describe('action cards in the panel', () => {
  const cardOf = (id: string) => $(`.qx-action[data-action-id="${id}"]`)!;

  it.each([
    ['an edited text is sent', 'Hola Bruno, ya voy', { text: 'Hola Bruno, ya voy' }],
    ['an unchanged text is not', 'texto a', {}],
  ])('%s', async (_, typed, extra) => {
    await open([proposal(action('a'))]);
    await click(buttonNamed('Editar', cardOf('a')));
    await typeIn(cardOf('a').querySelector('textarea')!, typed);
    await click(buttonNamed('Enviar', cardOf('a')));
    expect(sent).toEqual([{ path: '/assistant/run', json: { token: action('a').token, ...extra } }]);
  });

  it('a failed run reads failed with its error; undo reads undone; discard asks nothing', async () => {
    await open([proposal(action('a'), action('b'), action('c'))]);
    answers['/assistant/run'] = () => {
      throw new ApiError(409, 'already_used', 'Esa acción ya se usó');
    };
    await click(buttonNamed('Enviar', cardOf('a')));
    expect(cardOf('a').textContent).toContain('falló');
    expect(cardOf('a').textContent).toContain('Esa acción ya se usó');
    answers['/assistant/run'] = () => ({ undoToken: 'undo-0123456789' });
    await click(buttonNamed('Enviar', cardOf('b')));
    await click(buttonNamed('Deshacer', cardOf('b')));
    expect(sent.at(-1)).toEqual({ path: '/assistant/run', json: { token: 'undo-0123456789' } });
    expect(cardOf('b').textContent).toContain('deshecho');
    const before = sent.length;
    await click(buttonNamed('Descartar', cardOf('c')));
    expect(sent).toHaveLength(before);
    expect(stored()[0].actions?.[2]).toMatchObject({ status: 'undone' });
    expect(stored()[0].actions?.[2].token).toBeUndefined();
  });

  it('another version discards the action and asks for a new one by name', async () => {
    await open([proposal(action('a'))]);
    await click(buttonNamed('Otra versión', cardOf('a')));
    if ($('.qx-consent')) await click(buttonNamed('Permitir'));
    expect(sent.map((s) => s.path)).toEqual(['/assistant/turn']);
    expect((sent[0].json!.messages as { content: string }[]).at(-1)?.content).toBe('Redacta otra versión del mensaje para Bruno Salazar');
    expect(stored()[0].actions?.[0].status).toBe('undone');
  });
});

describe('the stored history', () => {
  it('keeps the last 40 turns, and opening as another user deletes the first user\'s', async () => {
    await open(Array.from({ length: 40 }, (_, i) => user(`turno ${i}`)), 'ana');
    await ask('uno más');
    const kept = stored('ana');
    expect(kept).toHaveLength(40);
    expect(kept[0].content).toBe('turno 2');
    expect(kept.at(-1)?.content).toBe('Hola');
    close();
    await open([], 'bruno');
    expect(localStorage.getItem('tolmur:assistant:ana')).toBeNull();
  });

  it('unreadable storage starts empty and full storage skips the write', async () => {
    localStorage.setItem('tolmur:assistant:me', '{no es json');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await open();
    expect($('.qx-hello')?.textContent).toBe('Hola, Ana');
    await ask('hola');
    expect($('.qx-panel')?.textContent).toContain('Hola');
    expect(paths()).toEqual(['/assistant/turn']);
  });
});

describe('keys', () => {
  const key = (target: EventTarget, init: KeyboardEventInit) =>
    act(async () => {
      target.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    });

  it('Escape closes the panel, but not while the consent is asked', async () => {
    const onClose = vi.fn();
    await open([], 'me', onClose);
    await ask('hola', false);
    await key(window, { key: 'Escape' });
    // The consent dialog takes that Escape for itself.
    expect(onClose).not.toHaveBeenCalled();
    expect($('.qx-consent')).toBeNull();
    await key(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('Enter sends, but not while a composition is under way, and Shift+Enter does not', async () => {
    await open();
    const box = $<HTMLTextAreaElement>('.qx-form textarea')!;
    await typeIn(box, 'hola');
    await key(box, { key: 'Enter', isComposing: true });
    await key(box, { key: 'Enter', shiftKey: true });
    expect($('.qx-consent')).toBeNull();
    await key(box, { key: 'Enter' });
    expect($('.qx-consent')).not.toBeNull();
  });
});
