// A stand-in of the desktop shell's bridge object for tests and the development harness: the same
// frozen {invoke, listen} shape, answers and plain-text failures as the shell's, with the
// credential-store entry and the pending app path held in memory.
import type { ShellBridge } from '../shellBridge';

export interface ShellStandInOptions {
  /** The stored refresh token. */
  secret?: string | null;
  /** The app path a deep link left. */
  pendingPath?: string | null;
  /** Commands that fail, with the text they fail with. */
  failures?: Record<string, string>;
  /** The main window as the shell reports it. */
  window?: Partial<StandInWindow>;
  /** The shell application's version; the shell's own by default. */
  version?: string;
}

/** The main window: size and position in physical pixels, as the shell reads them. */
export interface StandInWindow {
  scaleFactor: number;
  width: number;
  height: number;
  x: number;
  y: number;
  /** Logical pixels, as the page sets it. */
  minSize: { width: number; height: number } | null;
  alwaysOnTop: boolean;
  visible: boolean;
  minimized: boolean;
  focused: boolean;
  attentionRequests: number;
  badge: number | null;
}

export interface ShellStandIn {
  readonly bridge: ShellBridge;
  /** Every command the page invoked, in order. */
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  secret: string | null;
  pendingPath: string | null;
  theme: { pref: unknown; dark: unknown } | null;
  failures: Record<string, string>;
  window: StandInWindow;
  /** The PNG bytes `copy_image` last put on the clipboard. */
  clipboard: number[] | null;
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
    copy_image: (args) => {
      const png = args.png;
      if (!Array.isArray(png) || !png.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) throw 'invalid args `png` for command `copy_image`';
      if (png.length > 25_165_824) throw 'Image too large';
      if (png.length < 24 || png[0] !== 0x89 || png[1] !== 0x50 || png[2] !== 0x4e || png[3] !== 0x47) throw 'Invalid PNG';
      standIn.clipboard = png as number[];
      return null;
    },
    'plugin:app|version': () => options.version ?? '0.3.20',
    'plugin:opener|open_url': () => null,
    'plugin:event|listen': () => null,
    'plugin:event|unlisten': () => null,
    'plugin:window|scale_factor': () => standIn.window.scaleFactor,
    'plugin:window|inner_size': () => ({ width: standIn.window.width, height: standIn.window.height }),
    'plugin:window|outer_position': () => ({ x: standIn.window.x, y: standIn.window.y }),
    'plugin:window|set_min_size': (args) => {
      standIn.window.minSize = logical(args, 'width', 'height') as StandInWindow['minSize'];
    },
    'plugin:window|set_size': (args) => {
      const size = logical(args, 'width', 'height');
      if (!size) throw 'invalid args `value` for command `set_size`';
      standIn.window.width = size.width * standIn.window.scaleFactor;
      standIn.window.height = size.height * standIn.window.scaleFactor;
    },
    'plugin:window|set_position': (args) => {
      const position = logical(args, 'x', 'y');
      if (!position) throw 'invalid args `value` for command `set_position`';
      standIn.window.x = position.x * standIn.window.scaleFactor;
      standIn.window.y = position.y * standIn.window.scaleFactor;
    },
    'plugin:window|set_always_on_top': (args) => {
      standIn.window.alwaysOnTop = args.value === true;
    },
    'plugin:window|show': () => {
      standIn.window.visible = true;
    },
    'plugin:window|unminimize': () => {
      standIn.window.minimized = false;
    },
    'plugin:window|set_focus': () => {
      standIn.window.focused = true;
    },
    'plugin:window|request_user_attention': () => {
      standIn.window.attentionRequests += 1;
    },
    'plugin:window|set_badge_count': (args) => {
      standIn.window.badge = typeof args.value === 'number' ? args.value : null;
    },
  };

  const invoke = <T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> => {
    standIn.calls.push({ cmd, args });
    const failure = standIn.failures[cmd];
    if (failure !== undefined) return Promise.reject(failure);
    const command = commands[cmd];
    if (!command) return Promise.reject(`${cmd} is not available on this platform`);
    try {
      return Promise.resolve((command(args) ?? null) as T);
    } catch (text) {
      return Promise.reject(text);
    }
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
    bridge: Object.freeze({ invoke, listen }),
    calls: [],
    secret: options.secret ?? null,
    pendingPath: options.pendingPath ?? null,
    theme: null,
    clipboard: null,
    failures: { ...options.failures },
    window: {
      scaleFactor: 1,
      width: 1280,
      height: 820,
      x: 100,
      y: 80,
      minSize: { width: 380, height: 560 },
      alwaysOnTop: false,
      visible: true,
      minimized: false,
      focused: true,
      attentionRequests: 0,
      badge: null,
      ...options.window,
    },
    emit(event, payload) {
      for (const handler of [...(listeners.get(event)?.values() ?? [])]) handler(payload);
    },
  };
  return standIn;
}

/** A logical size or position as the page sends it: `{value: {Logical: {...}}}`; null for `value: null`. */
function logical<A extends string, B extends string>(args: Record<string, unknown>, a: A, b: B): Record<A | B, number> | null {
  const value = args.value as { Logical?: Record<string, unknown> } | null | undefined;
  if (value === null) return null;
  const inner = value?.Logical;
  if (!inner || typeof inner[a] !== 'number' || typeof inner[b] !== 'number') return null;
  return { [a]: inner[a], [b]: inner[b] } as Record<A | B, number>;
}

/** Puts a stand-in where the shell puts its bridge; must run before the core is loaded. */
export function installShellStandIn(win: Window, options?: ShellStandInOptions): ShellStandIn {
  const standIn = createShellStandIn(options);
  Object.defineProperty(win, '__TOLMUR_SHELL__', { value: standIn.bridge, configurable: true, enumerable: true });
  return standIn;
}
