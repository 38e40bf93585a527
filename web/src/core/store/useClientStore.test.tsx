import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { LayerStore } from '../testing/layerStore';
import type { ClientState } from './state';
import { makeUseClientStore } from './useClientStore';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('useClientStore', () => {
  let unmount: () => void = () => {};
  afterEach(() => act(() => unmount()));

  it('re-renders a screen only when its selected field changes identity', () => {
    const store = new LayerStore();
    const useClientStore = makeUseClientStore(store);
    const renders: number[] = [];
    const selectRevision = (s: ClientState) => s.waRevision;
    function Screen() {
      renders.push(useClientStore(selectRevision));
      return null;
    }
    const root = createRoot(document.createElement('div'));
    unmount = () => root.unmount();
    act(() => root.render(<Screen />));
    expect(renders).toEqual([0]);

    act(() => store.set({ driveRevision: 5 }));
    act(() => store.set({}));
    expect(renders).toEqual([0]);

    act(() => store.set({ waRevision: 1 }));
    expect(renders).toEqual([0, 1]);
  });
});
