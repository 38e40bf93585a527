// The operations of the page's own window (label "main") through the shell's bridge. Sizes and
// positions the page sets are in logical pixels; the ones it reads come back in physical pixels.
import type { ShellBridge } from '../../core/shellBridge';

export interface PhysicalSize {
  width: number;
  height: number;
}

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface ShellWindow {
  scaleFactor(): Promise<number>;
  innerSize(): Promise<PhysicalSize>;
  outerPosition(): Promise<PhysicalPosition>;
  setMinSize(width: number, height: number): Promise<void>;
  setSize(width: number, height: number): Promise<void>;
  setPosition(x: number, y: number): Promise<void>;
  setAlwaysOnTop(on: boolean): Promise<void>;
  show(): Promise<void>;
  unminimize(): Promise<void>;
  setFocus(): Promise<void>;
  /** An informational request: the taskbar entry flashes, the window is not raised. */
  requestUserAttention(): Promise<void>;
  /** A count on the dock icon, or none for null. */
  setBadgeCount(count: number | null): Promise<void>;
}

const LABEL = 'main';

function finite(value: unknown, what: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) throw `the shell answered no ${what}`;
  return value;
}

export function shellWindow(bridge: ShellBridge): ShellWindow {
  const call = <T = unknown>(command: string, args: Record<string, unknown> = {}) =>
    bridge.invoke<T>(`plugin:window|${command}`, { label: LABEL, ...args });
  const done = async (command: string, args?: Record<string, unknown>) => {
    await call(command, args);
  };
  return {
    async scaleFactor() {
      return finite(await call('scale_factor'), 'scale factor');
    },
    async innerSize() {
      const size = await call<{ width?: unknown; height?: unknown } | null>('inner_size');
      return { width: finite(size?.width, 'width'), height: finite(size?.height, 'height') };
    },
    async outerPosition() {
      const position = await call<{ x?: unknown; y?: unknown } | null>('outer_position');
      return { x: finite(position?.x, 'position'), y: finite(position?.y, 'position') };
    },
    setMinSize: (width, height) => done('set_min_size', { value: { Logical: { width, height } } }),
    setSize: (width, height) => done('set_size', { value: { Logical: { width, height } } }),
    setPosition: (x, y) => done('set_position', { value: { Logical: { x, y } } }),
    setAlwaysOnTop: (on) => done('set_always_on_top', { value: on }),
    show: () => done('show'),
    unminimize: () => done('unminimize'),
    setFocus: () => done('set_focus'),
    requestUserAttention: () => done('request_user_attention', { value: { type: 'Informational' } }),
    setBadgeCount: (count) => done('set_badge_count', { value: count }),
  };
}
