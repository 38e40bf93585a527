// The layout's window-wide keys: Ctrl/Cmd+K for a new chat, Ctrl/Cmd+F for the search at hand.
import { isDialogShown } from '../../frame/overlays';
import { onComposeShortcut } from '../quick/QuickActions';
import { currentSidebarTab, isProviderTab } from './sidebarTab';

function focusProviderSearch(provider: string): void {
  const sidebar = document.getElementById(`provider-sidebar-${provider}`);
  const input = sidebar?.querySelector<HTMLInputElement>('input[type=search]') ?? sidebar?.querySelector<HTMLInputElement>('.pane-search input');
  input?.focus();
}

export function onFindShortcut(event: KeyboardEvent, onConversation: boolean, sidebarSearch: HTMLInputElement | null): void {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 'f' || isDialogShown()) return;
  event.preventDefault();
  const tab = currentSidebarTab();
  if (isProviderTab(tab)) {
    focusProviderSearch(tab);
    return;
  }
  const inChatSearch = document.activeElement instanceof Element && document.activeElement.closest('.chat-search') !== null;
  if (onConversation && !event.shiftKey && !inChatSearch) {
    window.dispatchEvent(new Event('tolmur:chat-search'));
    return;
  }
  sidebarSearch?.focus();
  sidebarSearch?.select();
}

export function layoutKeyHandler(getState: () => { onConversation: boolean; sidebarSearch: HTMLInputElement | null }) {
  return (event: KeyboardEvent) => {
    onComposeShortcut(event);
    const { onConversation, sidebarSearch } = getState();
    onFindShortcut(event, onConversation, sidebarSearch);
  };
}
