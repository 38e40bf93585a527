// The screen side of WhatsApp privacy: checks that an awaited WhatsApp action still concerns a chat the
// user may see, menus whose items refuse once their chat turned private, and the page-wide reaction that
// closes the grid panes and the menu of a chat as soon as its privacy changes.
import { clientStore, type ClientStore } from '../../core/store/clientStore';
import { waScopeMatches, type WaPrivacyEvent, type WaScope } from '../../core/waScope';
import { knownPaneKeys, closePanes } from '../grid/paneGridStore';
import { parsePaneKey } from '../grid/paneKeys';
import { translate } from '../i18n';
import {
  closeContextMenu,
  contextMenuProps,
  currentContextMenu,
  openContextMenu,
  type ContextMenuState,
  type MenuItem,
} from '../overlays';

/** A check taken before an await and run after it: false once the answer must be dropped. */
export type WaCheck = () => boolean;

/** Any record naming one chat of a linked account. */
export interface WaChatRef {
  accountId: string;
  jid: string;
}

type GuardStore = Pick<ClientStore, 'getSessionIdentity' | 'getWaPrivacyIdentity' | 'isWaChatVisible'>;

export function waPrivacyEventMatches(event: WaPrivacyEvent, scope: WaScope): boolean {
  return waScopeMatches(event, scope);
}

/** "wa:<account>:<chat>" as a chat scope (the chat id may hold colons); null for any other key. */
export function parseWaSource(key: string): Required<WaScope> | null {
  if (!key.startsWith('wa:')) return null;
  const rest = key.slice(3);
  const colon = rest.indexOf(':');
  if (colon <= 0 || colon === rest.length - 1) return null;
  return { accountId: rest.slice(0, colon), jid: rest.slice(colon + 1) };
}

export function captureWaGuard<T>(store: GuardStore, scope?: WaScope, extra?: () => T): WaCheck {
  const session = store.getSessionIdentity();
  const identity = scope ? store.getWaPrivacyIdentity(scope.accountId, scope.jid) : undefined;
  const held = extra ? extra() : undefined;
  return () =>
    store.getSessionIdentity() === session &&
    (!scope || (store.getWaPrivacyIdentity(scope.accountId, scope.jid) === identity && store.isWaChatVisible(scope.accountId, scope.jid))) &&
    (!extra || extra() === held);
}

// Raised by every privacy event of any account, so a list over all accounts can tell that one moved.
let privacyEvents = 0;

/**
 * The guard of an awaited WhatsApp action: of one chat, of one account (any change of it fails), or,
 * without an account, of every account at once.
 */
export function waVisibilityGuard(accountId?: string, jid?: string): WaCheck {
  if (accountId === undefined) return captureWaGuard(clientStore, undefined, () => privacyEvents);
  return captureWaGuard(clientStore, jid === undefined ? { accountId } : { accountId, jid });
}

/** The guard of a side panel's source: its WhatsApp chat when it is one, else the session alone. */
export function waSourceGuard(sourceKey: string): WaCheck {
  return captureWaGuard(clientStore, parseWaSource(sourceKey) ?? undefined);
}

function guardItems(items: readonly MenuItem[], check: WaCheck): MenuItem[] {
  return items.map((item) => {
    const select = item.onSelect;
    return {
      ...item,
      ...(select ? { onSelect: () => (check() ? select() : undefined) } : {}),
      ...(item.items ? { items: guardItems(item.items, check) } : {}),
    };
  });
}

/** Copies of the items whose actions do nothing once the chat's privacy changed after this call. */
export function guardWaMenuItems(chat: WaChatRef, items: readonly MenuItem[]): MenuItem[] {
  return guardItems(items, waVisibilityGuard(chat.accountId, chat.jid));
}

// The chat whose menu was opened last through here, and the menu state that belongs to it.
let menuChat: WaChatRef | null = null;
let menuState: ContextMenuState | null = null;

/** Right-click and long-press handlers of a chat's menu; a private chat gets no items. */
export function waContextMenuProps(chat: WaChatRef, getItems: () => MenuItem[]) {
  return contextMenuProps(() => {
    if (!clientStore.isWaChatVisible(chat.accountId, chat.jid)) return [];
    menuChat = chat;
    menuState = null;
    // The opener shows the menu right after it has the items.
    queueMicrotask(() => {
      if (menuChat === chat) menuState = currentContextMenu();
    });
    return guardWaMenuItems(chat, getItems());
  });
}

export function openWaContextMenu(chat: WaChatRef, x: number, y: number, items: readonly MenuItem[]): void {
  if (!clientStore.isWaChatVisible(chat.accountId, chat.jid)) return;
  openContextMenu(x, y, guardWaMenuItems(chat, items));
  menuChat = chat;
  menuState = currentContextMenu();
}

/** A chat's menu opened 4 px below the button that asks for it. */
export function openWaMenuBelow(chat: WaChatRef, button: Element, items: readonly MenuItem[]): void {
  const r = button.getBoundingClientRect();
  openWaContextMenu(chat, r.left, r.bottom + 4, items);
}

function reactToPrivacy(event: WaPrivacyEvent): void {
  privacyEvents += 1;
  const gone = knownPaneKeys().filter((key) => {
    const pane = parsePaneKey(key);
    return pane.kind === 'wa' && waPrivacyEventMatches(event, pane);
  });
  closePanes(gone);
  if (menuChat && waPrivacyEventMatches(event, menuChat)) {
    const state = menuState;
    menuChat = null;
    menuState = null;
    if (state && state === currentContextMenu()) closeContextMenu();
  }
}

// Registered when the page first loads this module, ahead of every screen's own subscription, so panes
// and menus are gone before any screen re-renders for the event.
clientStore.subscribeWaPrivacy(reactToPrivacy);

export function waPrivacySyncText(): string {
  return translate('wa.privacySync');
}

export function waUnavailableText(): string {
  return translate('wa.unavailable');
}
