// The desktop shell's object in the page. The shell injects it, frozen, at document start into its own
// top-level pages; a failing command rejects with a plain text, never an Error.

export interface ShellBridge {
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  /** Registers a handler for a shell event (called with its payload); resolves to the function that removes it. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __TOLMUR_SHELL__?: ShellBridge;
  }
}

/** The shell's bridge when the page runs inside the desktop shell, else null. */
export function shellBridge(): ShellBridge | null {
  const bridge = typeof window === 'undefined' ? undefined : window.__TOLMUR_SHELL__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : null;
}
