import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { fakeService } from '../core/testing/fakeService';
import { App } from './App';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';

const data: Bootstrap = { me: { id: 'u1', name: 'Ana' }, conversations: [], waInbox: [] };

let screen: Shown;

async function render(path: string) {
  screen = await show(path, <App />);
}

const here = () => location.pathname + location.search;

beforeEach(() => {
  // Signed-in screens load preferences and the update check as they mount.
  fakeService();
  setLanguage('es');
  vi.spyOn(clientStore, 'previewOrgInvitation').mockResolvedValue({ valid: true });
  clientStore.set({ status: 'anonymous', data: null });
});
afterEach(() => {
  screen.unmount();
  vi.unstubAllGlobals();
});

describe('App', () => {
  it('keeps the authorization request in next', async () => {
    await render('/autorizar-ia?client_id=x&state=y');
    expect(here()).toBe('/login?next=' + encodeURIComponent('/autorizar-ia?client_id=x&state=y'));
  });

  it('sends a signed-in user following an organization sign-up link to its invitation', async () => {
    clientStore.set({ status: 'ready', data });
    await render('/signup?org=a%2Bb');
    expect(here()).toBe('/invite/a%2Bb');
  });

  it('a user who signs up on that page goes on to next', async () => {
    await render('/signup?org=abc&next=%2Fagenda');
    await act(async () => clientStore.set({ status: 'ready', data }));
    expect(here()).toBe('/agenda');
  });

  it('shows the start screen while loading, and a public page even then', async () => {
    clientStore.set({ status: 'loading' });
    await render('/c/abc');
    expect(screen.host.querySelector('.start-screen img')!.getAttribute('width')).toBe('128');
    expect(here()).toBe('/c/abc');
    screen.unmount();
    await render('/cita/r/tok');
    // The booking pages load on demand.
    for (let i = 0; i < 100 && !screen.host.querySelector('h1'); i++) {
      await act(async () => new Promise((r) => setTimeout(r, 20)));
    }
    // The booking's own page, not the start screen: it says the booking does not exist here.
    expect(screen.host.querySelector('h1')!.textContent).toBe('No encontramos esta página de citas.');
  });

  it('a change of language builds the screen anew, dropping what was typed', async () => {
    await render('/login');
    await screen.type('input[type="email"]', 'medio@escrito');
    expect(screen.host.querySelector<HTMLInputElement>('input[type="email"]')!.value).toBe('medio@escrito');
    await act(async () => setLanguage('en'));
    expect(screen.host.querySelector<HTMLInputElement>('input[type="email"]')!.value).toBe('');
    expect(screen.host.querySelector('button[type="submit"]')!.textContent).toBe('Sign in');
    expect(document.documentElement.lang).toBe('en');
  });
});
