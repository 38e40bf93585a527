// Rendering helpers for screen tests: a React root in happy-dom, typing, clicking and submitting.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Shown {
  host: HTMLElement;
  $: <T extends HTMLElement = HTMLElement>(selector: string) => T | null;
  type(selector: string, value: string): Promise<void>;
  press(element: Element | null | undefined): Promise<void>;
  submit(): Promise<void>;
  unmount(): void;
}

export async function show(path: string, element: ReactNode): Promise<Shown> {
  history.replaceState(null, '', path);
  const host = document.createElement('div');
  document.body.append(host);
  const root: Root = createRoot(host);
  await act(async () => root.render(element));
  const $ = <T extends HTMLElement = HTMLElement>(selector: string) => host.querySelector<T>(selector);
  return {
    host,
    $,
    async type(selector, value) {
      const input = $<HTMLInputElement | HTMLTextAreaElement>(selector)!;
      const prototype = input instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
      const setter = Object.getOwnPropertyDescriptor(prototype, 'value')!.set!;
      await act(async () => {
        setter.call(input, value);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    },
    async press(element) {
      await act(async () => {
        element!.dispatchEvent(new MouseEvent('click', { bubbles: true }));
      });
    },
    async submit() {
      await act(async () => {
        $('form')!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
      });
    },
    unmount() {
      act(() => root.unmount());
      host.remove();
    },
  };
}

/** Lets the promises a render started run out: loads answered by mocks, then their state updates. */
export const settle = () =>
  act(async () => {
    for (let i = 0; i < 20; i += 1) await Promise.resolve();
  });
