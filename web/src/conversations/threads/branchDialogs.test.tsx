import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import { DeriveThreadDialog } from './DeriveThreadDialog';
import { NewSideChatDialog } from './NewSideChatDialog';
import { ReturnResultDialog } from './ReturnResultDialog';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o-andes' },
  organizations: [{ id: 'o-andes', name: 'Andes Logística', myRole: 'member' }, { id: 'o-caribe', name: 'Caribe' }],
  people: [
    { id: 'me', name: 'Ana Restrepo', orgId: 'o-andes' },
    { id: 'bruno', name: 'Bruno Salazar', orgId: 'o-andes' },
    { id: 'eva', name: 'Eva Gómez', orgId: 'o-andes' },
    { id: 'diego', name: 'Diego Ortiz', orgId: 'o-caribe' },
    { id: 'zoe', name: 'Zoe Díaz', orgId: 'o-andes' },
  ],
  conversations: [
    { id: 'ops', kind: 'group', name: 'Operaciones', workspaceId: 'w1', memberIds: ['me', 'bruno'], lastMessageSeq: 4 },
    { id: 'side', kind: 'multi', parentId: 'ops', deriveKind: 'side', memberIds: ['me', 'bruno'] },
  ],
  waInbox: [],
};
const ops = data.conversations[0];
const message: Message = { id: 'm2', conversationId: 'ops', seq: 2, authorId: 'bruno', body: 'Cargue terminado en el muelle 3.', createdAt: '' };

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

const button = (text: string) => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent?.includes(text)) as HTMLButtonElement;
const keyDown = (selector: string, init: KeyboardEventInit) =>
  act(async () => {
    shown!.$(selector)!.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
  });

describe('the thread dialog', () => {
  it('names the thread after the kind chosen, replacing an edited name, and refuses a 1-character name', async () => {
    const derive = vi.spyOn(clientStore, 'derive').mockResolvedValue({ id: 't1' });
    const opened = vi.fn();
    shown = await show('/c/ops', <DeriveThreadDialog conv={ops} message={message} onClose={() => undefined} onOpened={opened} />);
    const name = () => shown!.$<HTMLInputElement>('.derive-name')!.value;
    expect(name()).toBe('Hilo · Cargue terminado en el muelle 3.');
    expect(shown.host.textContent).toContain('Solo Andes Logística');
    await shown.type('.derive-name', 'Mi nombre');
    await shown.press(shown.$('input[value="directive"]'));
    expect(name()).toBe('Decisión · Cargue terminado en el muelle 3.');
    await shown.type('.derive-name', ' x ');
    expect(button('Abrir hilo').disabled).toBe(true);
    await shown.type('.derive-name', 'Ruta');
    await shown.press(button('Abrir hilo'));
    await settle();
    expect(derive).toHaveBeenCalledWith('ops', { messageId: 'm2', kind: 'directive', name: 'Ruta' });
    expect(opened).toHaveBeenCalledWith('t1');
  });

  it('offers only the same people outside a workspace', async () => {
    shown = await show('/c/dm', <DeriveThreadDialog conv={{ ...ops, workspaceId: null }} message={message} onClose={() => undefined} />);
    expect([...shown.host.querySelectorAll<HTMLInputElement>('input[type="radio"]')].map((r) => r.value)).toEqual(['same']);
  });
});

describe('the side-chat dialog', () => {
  const open = async () => {
    vi.spyOn(clientStore, 'loadBlocks').mockResolvedValue(['eva']);
    const side = vi.spyOn(clientStore, 'openSide').mockResolvedValue({ id: 's1' });
    const opened = vi.fn();
    shown = await show('/c/ops', <NewSideChatDialog conv={{ ...ops, memberIds: ['me'] }} message={{ ...message, authorId: 'me' }} onClose={() => undefined} onOpened={opened} />);
    await settle();
    return { side, opened };
  };
  const listed = () => [...shown!.host.querySelectorAll('.side-person b')].map((b) => b.textContent);
  const tick = (id: string) => shown!.press(shown!.$(`[data-person="${id}"] input`));

  it('lists outsiders only while searching and never ticks a blocked person', async () => {
    await open();
    expect(listed()).toEqual(['Bruno Salazar', 'Eva Gómez', 'Zoe Díaz']);
    expect(shown!.$('[data-person="eva"]')!.textContent).toContain('Hay un bloqueo activo');
    expect(shown!.$<HTMLInputElement>('[data-person="eva"] input')!.disabled).toBe(true);
    await shown!.type('.side-search', 'diego');
    expect(listed()).toEqual(['Diego Ortiz']);
    expect(shown!.$<HTMLInputElement>('[data-person="diego"] input')!.disabled).toBe(true);
    await shown!.type('.side-search', 'nadie');
    expect(shown!.host.textContent).toContain('Nadie coincide');
  });

  it('sends on Enter with one person picked, and keeps Enter a new line with two', async () => {
    const { side, opened } = await open();
    await tick('bruno');
    await shown!.type('.side-question', '¿Lo vemos?');
    await tick('zoe');
    expect(shown!.host.textContent).toContain('2 personas');
    await keyDown('.side-question', { key: 'Enter' });
    expect(side).not.toHaveBeenCalled();
    await tick('zoe');
    await keyDown('.side-question', { key: 'Enter', shiftKey: true });
    expect(side).not.toHaveBeenCalled();
    await keyDown('.side-question', { key: 'Enter' });
    await settle();
    expect(side).toHaveBeenCalledWith('ops', { messageId: 'm2', userIds: ['bruno'], question: '¿Lo vemos?' });
    expect(opened).toHaveBeenCalledWith('s1');
  });

  it('picks at most 20 people, ignoring further ticks', async () => {
    const many = Array.from({ length: 22 }, (_, i) => ({ id: `p${i}`, name: `Persona ${i}`, orgId: 'o-andes' }));
    clientStore.set({ data: { ...data, people: [...data.people!, ...many] } });
    const { side } = await open();
    for (const p of many) await tick(p.id);
    expect(shown!.host.textContent).toContain('20 personas');
    expect(shown!.$<HTMLInputElement>('[data-person="p20"] input')!.checked).toBe(false);
    await shown!.type('.side-question', '¿Quién puede?');
    await shown!.press(button('Abrir sidechat'));
    await settle();
    expect(side.mock.calls[0]![1].userIds).toEqual(many.slice(0, 20).map((p) => p.id));
  });

  it.each([
    ['an empty question', '   '],
    ['a question over 4000 characters', 'x'.repeat(4001)],
  ])('keeps the button off with %s', async (_case, question) => {
    await open();
    await tick('bruno');
    await shown!.type('.side-question', question);
    expect(button('Abrir sidechat').disabled).toBe(true);
  });
});

describe('the return dialog of a side chat', () => {
  it('asks without consent first, lets the user allow the summary, and refuses a summary under 2 characters', async () => {
    const request = vi.spyOn(clientStore, 'request').mockImplementation(async (_path, init) =>
      (init?.json as { aiConsent: boolean }).aiConsent ? { summary: 'Resumen IA', source: 'ai' } : { summary: 'Último', source: 'fallback' },
    );
    shown = await show('/c/side', <ReturnResultDialog conv={data.conversations[1]} parentName="Operaciones" onClose={() => undefined} />);
    await settle();
    expect(request.mock.calls.map((c) => c[1]?.json)).toEqual([{ aiConsent: false }]);
    expect(shown.$<HTMLTextAreaElement>('.return-summary')!.value).toBe('Último');
    expect(shown.host.textContent).toContain('Último mensaje del sidechat · puedes editarlo');
    await shown.press(button('Resumir con IA'));
    await settle();
    expect(request.mock.calls.map((c) => c[1]?.json)).toEqual([{ aiConsent: false }, { aiConsent: true }]);
    expect(shown.host.textContent).toContain('✨ Resumen sugerido');
    await shown.type('.return-summary', ' x ');
    expect(button('Publicar en el chat').disabled).toBe(true);
  });

  it('drops a suggestion that answers after its dialog closed', async () => {
    let answer: (value: unknown) => void = () => undefined;
    vi.spyOn(clientStore, 'request')
      .mockReturnValueOnce(new Promise((done) => (answer = done)))
      .mockReturnValueOnce(new Promise(() => undefined));
    shown = await show('/c/side', <ReturnResultDialog conv={data.conversations[1]} parentName="Operaciones" onClose={() => undefined} />);
    shown.unmount();
    shown = await show('/c/side', <ReturnResultDialog conv={data.conversations[1]} parentName="Operaciones" onClose={() => undefined} />);
    answer({ summary: 'Tarde', source: 'ai' });
    await settle();
    expect(shown.$<HTMLTextAreaElement>('.return-summary')!.value).toBe('');
    expect(shown.$('.return-status')!.textContent).toBe('Preparando resumen…');
  });
});
