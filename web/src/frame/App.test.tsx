import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/client-store';
import { App } from './App';
import { setLanguage } from './i18n';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const data: Bootstrap = { me: { id: 'u1', name: 'Ana' }, conversations: [], waInbox: [] };

let root: Root;
let host: HTMLElement;

async function render(path: string) {
  history.replaceState(null, '', path);
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root.render(<App />));
}

const here = () => location.pathname + location.search;

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ status: 'anonymous', data: null });
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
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
    expect(host.querySelector('.auth img')!.getAttribute('width')).toBe('128');
    expect(here()).toBe('/c/abc');
    act(() => root.unmount());
    await render('/cita/r/tok');
    await act(async () => new Promise((r) => setTimeout(r, 50)));
    expect(host.querySelector('h1')!.textContent).toBe('Tu cita');
  });

  it('a change of language builds the screen anew, dropping what was typed', async () => {
    await render('/login');
    const email = host.querySelector<HTMLInputElement>('input[type="email"]')!;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    await act(async () => {
      setter.call(email, 'medio@escrito');
      email.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(host.querySelector<HTMLInputElement>('input[type="email"]')!.value).toBe('medio@escrito');
    await act(async () => setLanguage('en'));
    expect(host.querySelector<HTMLInputElement>('input[type="email"]')!.value).toBe('');
    expect(host.querySelector('button[type="submit"]')!.textContent).toBe('Sign in');
    expect(document.documentElement.lang).toBe('en');
  });
});
