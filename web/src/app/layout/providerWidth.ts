// The widths of the mail and WhatsApp sidebars: their limits, the stored widths and the resize gesture.
import { readStored, writeStored } from '../../frame/kit';

export type Provider = 'whatsapp' | 'mail';

const STORAGE_KEY = 'tolmur:provider-sidebar-width:v1';
export const DEFAULT_PROVIDER_WIDTH = 272;

export interface ProviderSidebarLimits {
  min: number;
  max: number;
  zoom: number;
}

const storable = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 120 && value <= 1440;

function readAll(): Record<string, unknown> {
  const parsed = readStored(STORAGE_KEY);
  return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
}

/** The stored width at text size 1, else 272. */
export function readProviderWidth(provider: Provider): number {
  const value = readAll()[provider];
  return storable(value) ? value : DEFAULT_PROVIDER_WIDTH;
}

export function storeProviderWidth(provider: Provider, width: number): void {
  if (!storable(width)) return;
  const all = readAll();
  const kept: Record<string, number> = {};
  for (const name of ['whatsapp', 'mail'] as const) {
    const value = all[name];
    if (storable(value)) kept[name] = value;
  }
  kept[provider] = width;
  writeStored(STORAGE_KEY, kept);
}

export function providerSidebarLimits(shellWidth: number, railWidth: number, zoom: number): ProviderSidebarLimits {
  const z = Number.isFinite(zoom) && zoom > 0 ? zoom : 1;
  const a = Math.max(0, shellWidth - railWidth);
  const max = Math.max(0, Math.min(720 * z, 0.62 * a, a - Math.min(320 * z, 0.5 * a)));
  return { min: Math.min(240 * z, max), max, zoom: z };
}

export function clampProviderSidebarWidth(width: number, limits: ProviderSidebarLimits): number {
  const w = typeof width === 'number' && !Number.isNaN(width) ? width : DEFAULT_PROVIDER_WIDTH * limits.zoom;
  return Math.min(limits.max, Math.max(limits.min, w));
}

export interface ResizeGesture {
  update(width: number): void;
  finish(): void;
  cancel(): void;
}

/**
 * One resize from a start width: updates apply, finishing commits the last width when it moved, and
 * cancelling puts the start width back. Calls after the end do nothing.
 */
export function resizeGesture(start: number, apply: (width: number) => void, commit: (width: number) => void): ResizeGesture {
  let open = true;
  let last = start;
  return {
    update(width) {
      if (!open) return;
      last = width;
      apply(width);
    },
    finish() {
      if (!open) return;
      open = false;
      if (last !== start) commit(last);
    },
    cancel() {
      if (!open) return;
      open = false;
      apply(start);
    },
  };
}
