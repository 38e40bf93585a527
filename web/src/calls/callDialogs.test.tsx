import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Call } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import { AddToCallDialog, GuestLinkDialog, TranscriptConsentDialog } from './callDialogs';

const engine = vi.hoisted(() => ({ setTranscription: vi.fn(async () => undefined) }));
vi.mock('./callEngine', () => engine);
vi.mock('../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));

const people = Array.from({ length: 25 }, (_, i) => ({ id: `p${i}`, name: `Persona ${i}` }));
const data = { me: { id: 'me', name: 'Yo' }, people, organizations: [], workspaces: [], conversations: [], waInbox: [] } as unknown as Bootstrap;
const call: Call = { id: 'k1', conversationId: 'c1', kind: 'audio', activeUserIds: ['me'] };

let shown: Shown | null = null;
const button = (label: string) => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent === label) ?? null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.clearAllMocks();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('adding people', () => {
  it('ignores a 21st tick and rings the 20 chosen', async () => {
    const invite = vi.spyOn(clientStore, 'inviteToCall').mockResolvedValue(call);
    const onClose = vi.fn();
    shown = await show('/', <AddToCallDialog call={call} onClose={onClose} />);
    const boxes = [...shown.host.querySelectorAll<HTMLInputElement>('input[type="checkbox"]')];
    for (const box of boxes.slice(0, 21)) await shown.press(box);
    expect(boxes.filter((b) => b.checked)).toHaveLength(20);
    await shown.press(button('📞 Llamar a 20'));
    await settle();
    expect(invite.mock.calls[0]![1]).toHaveLength(20);
    expect(showToast).toHaveBeenCalledWith('Llamando a 20');
    expect(onClose).toHaveBeenCalled();
  });

  it('keeps the dialog open and the button enabled after a refusal', async () => {
    vi.spyOn(clientStore, 'inviteToCall').mockRejectedValue(new Error('nope'));
    const onClose = vi.fn();
    shown = await show('/', <AddToCallDialog call={call} onClose={onClose} />);
    await shown.press(shown.$('input[type="checkbox"]'));
    await shown.press(button('📞 Llamar a 1'));
    await settle();
    expect(onClose).not.toHaveBeenCalled();
    expect(button('📞 Llamar a 1')!.disabled).toBe(false);
    expect(showToast).toHaveBeenCalledTimes(1);
  });
});

describe('guest link and transcription', () => {
  it('shows a creation failure inside the dialog', async () => {
    vi.spyOn(clientStore, 'createCallLink').mockRejectedValue(Object.assign(new Error('Sin permiso'), { code: 'forbidden' }));
    shown = await show('/', <GuestLinkDialog call={call} onClose={() => undefined} />);
    await settle();
    expect(shown.$('.modal .error')?.textContent).not.toBe('');
    expect(showToast).not.toHaveBeenCalled();
  });

  it.each([
    [false, false],
    [true, true],
  ])('starts transcribing with the AI box ticked: %s', async (tick, ai) => {
    const onClose = vi.fn();
    shown = await show('/', <TranscriptConsentDialog onClose={onClose} />);
    if (tick) await shown.press(shown.$('input[type="checkbox"]'));
    await shown.press(button('Empezar a transcribir'));
    await settle();
    expect(onClose).toHaveBeenCalled();
    expect(engine.setTranscription).toHaveBeenCalledWith(true, ai);
  });
});
