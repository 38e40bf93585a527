import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import { Seal } from '../signed/Seal';
import { CreateSignature } from './CreateSignature';
import { SignaturePicker } from './SignDialogs';
import { useSignatures, type SavedSignature } from './useSignatures';

vi.mock('./typedFonts', () => ({ loadTypedFonts: () => Promise.resolve() }));
vi.mock('signature_pad', () => ({
  default: class {
    penColor = '';
    addEventListener() {}
    removeEventListener() {}
    off() {}
    clear() {}
    fromData() {}
    toData() {
      return [];
    }
    isEmpty() {
      return true;
    }
  },
}));

const signedIn = (name: string): Bootstrap => ({ me: { id: `u-${name}`, name }, people: [], organizations: [], workspaces: [], conversations: [], waInbox: [] });
const saved = (i: number, kind: 'signature' | 'initials' = 'signature'): SavedSignature => ({ id: `s${i}`, kind, url: `/api/v1/media/s${i}`, width: 600, height: 200, createdAt: '' });

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'fetchBlob').mockImplementation(async () => new Blob(['x']));
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

describe('signature capture', () => {
  it('starts typed initials from the first letters of the first three names', async () => {
    clientStore.set({ data: signedIn('María José Pérez Gómez') });
    shown = await show('/', <CreateSignature kind="initials" onClose={() => {}} onSaved={() => {}} />);
    const typed = [...shown.host.querySelectorAll<HTMLButtonElement>('.sig-tab')].find((b) => b.textContent === 'Escribir');
    await shown.press(typed);
    expect(shown.$<HTMLInputElement>('.sig-typed input')!.value).toBe('MJP');
  });

  it('disables the new tiles with 12 saved in all, and says why', async () => {
    const list = Array.from({ length: 12 }, (_, i) => saved(i, i < 4 ? 'initials' : 'signature'));
    shown = await show('/', <SignaturePicker kind="initials" list={list} onPick={() => {}} onNew={() => {}} onRemove={() => {}} onClose={() => {}} />);
    const tile = shown.$<HTMLButtonElement>('.sig-tile-new')!;
    expect(tile.disabled).toBe(true);
    expect(tile.title).toBe('Puedes guardar hasta 12 firmas e iniciales. Borra una para crear otra.');
    expect(shown.host.querySelectorAll('.sig-tile-use')).toHaveLength(4);
  });
});

function ListProbe() {
  const { list } = useSignatures();
  return <span className="probe">{list === null ? 'none' : list.map((s) => s.id).join(',')}</span>;
}

describe('saved signatures of the page', () => {
  it('shares the last list, and forgets it when another user signs in', async () => {
    clientStore.set({ data: signedIn('Ana') });
    const listing = vi.spyOn(clientStore, 'listSignatures').mockResolvedValue([saved(1), saved(2)]);
    shown = await show('/', <ListProbe />);
    await settle();
    expect(shown.$('.probe')!.textContent).toBe('s1,s2');
    shown.unmount();

    let answer: (list: unknown[]) => void = () => {};
    listing.mockImplementation(() => new Promise((done) => (answer = done)));
    shown = await show('/', <ListProbe />);
    expect(shown.$('.probe')!.textContent).toBe('s1,s2');
    await act(async () => clientStore.set({ data: signedIn('Bruno') }));
    expect(shown.$('.probe')!.textContent).toBe('none');
    // The answer asked for Ana arrives after the change and is dropped.
    await act(async () => answer([saved(1)]));
    expect(shown.$('.probe')!.textContent).toBe('none');
  });
});

describe('seal', () => {
  it.each([
    [56, 0, null],
    [92, 1, 'seal-TLM-1-92'],
  ])('of %i px has %i circular texts', async (size, texts, pathId) => {
    shown = await show('/', <Seal refCode="TLM-1" size={size} />);
    expect(shown.host.querySelectorAll('textPath')).toHaveLength(texts);
    expect(shown.host.querySelector('path[id]')?.id ?? null).toBe(pathId);
    expect(shown.$('svg')!.getAttribute('aria-label')).toBe('Sello de firma TLM-1');
  });
});
