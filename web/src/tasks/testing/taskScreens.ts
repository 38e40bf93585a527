// The frame of the task components' unit tests: each test starts in Spanish with the given data in the
// store, and ends with what it showed unmounted, the store's tasks and inbox emptied and mocks undone.
import type { ReactNode } from 'react';
import { afterEach, beforeEach, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';

export function taskScreens(data: Bootstrap): (path: string, element: ReactNode) => Promise<Shown> {
  let shown: Shown[] = [];
  beforeEach(() => {
    setLanguage('es');
    clientStore.set({ data });
  });
  afterEach(() => {
    for (const screen of shown) screen.unmount();
    shown = [];
    clientStore.set({ data: null, issues: {}, taskInbox: [] });
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });
  return async (path, element) => {
    const screen = await show(path, element);
    shown.push(screen);
    return screen;
  };
}
