// A stand-in of the desktop shell's bridge object for tests and the development harness: the same
// frozen {key, invoke, listen} shape, answers and plain-text failures as the shell's, with the
// credential-store entry and the pending app path held in memory.
import type { ShellBridge } from '../shell-bridge';

export interface ShellStandInOptions {
  /** The stored refresh token. */
  secret?: string | null;
  /** The app path a deep link left. */
  pendingPath?: string | null;
  /** Commands that fail, with the text they fail with. */
  failures?: Record<string, string>;
}

export interface ShellStandIn {
  readonly bridge: ShellBridge;
  /** Every command the page invoked, in order. */
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  secret: string | null;
  pendingPath: string | null;
  theme: { pref: unknown; dark: unknown } | null;
  failures: Record<string, string>;
  /** What the shell does after a deep link or when it hides the window. */
  emit(event: string, payload: unknown): void;
}

export function createShellStandIn(options: ShellStandInOptions = {}): ShellStandIn {
  const listeners = new Map<string, Map<number, (payload: unknown) => void>>();
  let nextListener = 1;

  const commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    secret_get: () => standIn.secret,
    secret_set: (args) => {
      const value = args.value;
      standIn.secret = typeof value === 'string' && value !== '' ? value : null;
      return null;
    },
    set_theme: (args) => {
      standIn.theme = { pref: args.pref, dark: args.dark };
      return null;
    },
    take_pending_path: () => {
      const path = standIn.pendingPath;
      standIn.pendingPath = null;
      return path;
    },
    'plugin:opener|open_url': () => null,
    'plugin:event|listen': () => null,
    'plugin:event|unlisten': () => null,
  };

  const invoke = <T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> => {
    standIn.calls.push({ cmd, args });
    const failure = standIn.failures[cmd];
    if (failure !== undefined) return Promise.reject(failure);
    const command = commands[cmd];
    if (!command) return Promise.reject(`${cmd} is not available on this platform`);
    return Promise.resolve((command(args) ?? null) as T);
  };

  const listen = async (event: string, handler: (payload: unknown) => void) => {
    const id = nextListener++;
    await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: id });
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event)!.set(id, handler);
    return () => {
      if (listeners.get(event)?.delete(id)) invoke('plugin:event|unlisten', { event, eventId: id }).catch(() => {});
    };
  };

  const standIn: ShellStandIn = {
    bridge: Object.freeze({ key: 'stand-in-key', invoke, listen }),
    calls: [],
    secret: options.secret ?? null,
    pendingPath: options.pendingPath ?? null,
    theme: null,
    failures: { ...options.failures },
    emit(event, payload) {
      for (const handler of [...(listeners.get(event)?.values() ?? [])]) handler(payload);
    },
  };
  return standIn;
}

/** Puts a stand-in where the shell puts its bridge; must run before the core is loaded. */
export function installShellStandIn(win: Window, options?: ShellStandInOptions): ShellStandIn {
  const standIn = createShellStandIn(options);
  Object.defineProperty(win, '__TOLMUR_SHELL__', { value: standIn.bridge, configurable: true, enumerable: true });
  return standIn;
}
