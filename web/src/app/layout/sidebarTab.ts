// Which list the sidebar column shows, kept across reloads, and the expanded provider in the address.
import { useSyncExternalStore } from 'react';
import { readKey, writeKey } from '../../frame/kit';

export type SidebarTab = 'all' | 'groups' | 'dms' | 'whatsapp' | 'mail';
export type ProviderTab = 'whatsapp' | 'mail';

const TAB_KEY = 'tolmur:sidebarTab';
const KNOWN = new Set<SidebarTab>(['groups', 'dms', 'whatsapp', 'mail']);

export function readStoredTab(): SidebarTab {
  const stored = readKey(TAB_KEY) as SidebarTab | null;
  return stored && KNOWN.has(stored) ? stored : 'all';
}

let tab: SidebarTab = readStoredTab();
const listeners = new Set<() => void>();

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export const isProviderTab = (t: SidebarTab): t is ProviderTab => t === 'whatsapp' || t === 'mail';

export function currentSidebarTab(): SidebarTab {
  return tab;
}

export function useSidebarTab(): SidebarTab {
  return useSyncExternalStore(subscribe, currentSidebarTab, currentSidebarTab);
}

/** Writes the address without `provider` (no new history entry). */
function dropProviderParam(): void {
  const url = new URL(location.href);
  if (!url.searchParams.has('provider')) return;
  url.searchParams.delete('provider');
  history.replaceState(history.state, '', url.pathname + url.search + url.hash);
}

export function setSidebarTab(next: SidebarTab): void {
  dropProviderParam();
  tab = next;
  writeKey(TAB_KEY, next);
  for (const listener of [...listeners]) listener();
  window.dispatchEvent(new Event('tolmur:provider'));
}

/** The provider whose sidebar covers the whole area right of the rail, from the address. */
export function readExpandedProvider(): ProviderTab | null {
  const value = new URLSearchParams(location.search).get('provider');
  return value === 'whatsapp' || value === 'mail' ? value : null;
}

/** Expands or collapses a provider's sidebar with a new history entry. */
export function toggleProviderExpanded(provider: ProviderTab): void {
  const url = new URL(location.href);
  if (url.searchParams.get('provider') === provider) url.searchParams.delete('provider');
  else url.searchParams.set('provider', provider);
  history.pushState(history.state, '', url.pathname + url.search + url.hash);
  window.dispatchEvent(new Event('tolmur:provider'));
}

/** Follows the expanded provider through back, forward, tab changes and page moves. */
export function useExpandedProvider(): ProviderTab | null {
  return useSyncExternalStore(subscribeProvider, readExpandedProvider, readExpandedProvider);
}

function subscribeProvider(listener: () => void): () => void {
  const events = ['popstate', 'tolmur:provider', 'tolmur:navigate'];
  for (const name of events) window.addEventListener(name, listener);
  return () => {
    for (const name of events) window.removeEventListener(name, listener);
  };
}
