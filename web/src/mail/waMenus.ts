// The menus that place a WhatsApp chat in the conversation lists, and the guarded changes behind them:
// an answer that arrives after the chat's privacy changed is dropped, its toast too.
import type { WaChat } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import type { MenuItem } from '../frame/overlays';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { waApi } from './waApi';
import { suggestedInboxPlace } from './waChats';
import { waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';

type InboxChange = { inboxPinned?: boolean; inboxPlace?: 'groups' | 'dms' | null };
type OnChanged = (chat: WaChat) => void;

async function guarded(chat: WaChat, run: () => Promise<WaChat>, toast?: string): Promise<WaChat | null> {
  const ok = waVisibilityGuard(chat.accountId, chat.jid);
  if (!ok()) return null;
  try {
    const answer = await run();
    if (!ok()) return null;
    if (toast) showToast(toast);
    return answer;
  } catch (error) {
    if (ok()) showToast(errorText(error));
    return null;
  }
}

export function setWaInboxGuarded(chat: WaChat, patch: InboxChange, toast?: string): Promise<WaChat | null> {
  return guarded(chat, () => clientStore.setWaInbox(chat.accountId, chat.jid, patch), toast);
}

export function setWaPinnedGuarded(chat: WaChat, pinned: boolean): Promise<WaChat | null> {
  return guarded(chat, () => waApi.patchChat(chat, { pinned }));
}

export function waPinMenuItem(chat: WaChat, onChanged?: OnChanged): MenuItem {
  return {
    icon: '📌',
    label: chat.pinned ? translate('wa.unpin') : translate('wa.pin').replace(/^📌\s*/u, ''),
    onSelect: () => {
      void setWaPinnedGuarded(chat, !chat.pinned).then((answer) => {
        if (answer) onChanged?.(answer);
      });
    },
  };
}

/** The menu of a chat's row in the conversation lists. */
export function waInboxMenuItems(chat: WaChat): MenuItem[] {
  const pinnedOnMain = Boolean(chat.inboxPinnedAt);
  return [
    {
      icon: '📌',
      label: translate(pinnedOnMain ? 'wa.inboxUnpin' : 'wa.inboxPin'),
      onSelect: () => void setWaInboxGuarded(chat, { inboxPinned: !pinnedOnMain }),
    },
    waPinMenuItem(chat),
    chat.inboxPlace === 'groups'
      ? { icon: '✉', label: translate('wa.moveDms'), onSelect: () => void setWaInboxGuarded(chat, { inboxPlace: 'dms' }) }
      : { icon: '👥', label: translate('wa.moveGroups'), onSelect: () => void setWaInboxGuarded(chat, { inboxPlace: 'groups' }) },
    { divider: true },
    { icon: '✆', label: translate('wa.openInWa'), onSelect: () => navigate('/whatsapp') },
    {
      icon: '⤺',
      label: translate('wa.removeFromInbox'),
      danger: true,
      onSelect: () => void setWaInboxGuarded(chat, { inboxPlace: null }, translate('wa.removedToast')),
    },
  ];
}

/**
 * The menu that places a chat of the WhatsApp lists among the conversations. `withPin` false leaves out
 * the WhatsApp pin, for a surface that offers its own.
 */
export function waPlaceMenuItems(chat: WaChat, onChanged?: OnChanged, { withPin = true } = {}): MenuItem[] {
  const action = (patch: InboxChange, toast?: string) => {
    const ok = waVisibilityGuard(chat.accountId, chat.jid);
    return () => {
      void setWaInboxGuarded(chat, patch, toast).then((answer) => {
        if (answer && ok()) onChanged?.(answer);
      });
    };
  };
  const suggested = suggestedInboxPlace(chat);
  const places = [suggested, suggested === 'groups' ? 'dms' : 'groups'] as const;
  const placeItems: MenuItem[] = places.map((place) => {
    const name = translate(place === 'groups' ? 'wa.toGroups' : 'wa.toDms');
    return {
      icon: chat.inboxPlace === place ? '✓' : place === suggested ? '★' : undefined,
      label: place === suggested ? `${name} · ${translate('wa.suggested2')}` : name,
      onSelect: action({ inboxPlace: place }, translate('wa.movedToast')),
    };
  });
  const items: MenuItem[] = [
    { icon: '⤴', label: translate('wa.moveToInbox'), items: placeItems },
    chat.inboxPinnedAt
      ? { icon: '📌', label: translate('wa.inboxUnpin'), onSelect: action({ inboxPinned: false }) }
      : { icon: '📌', label: translate('wa.pinTop'), onSelect: action({ inboxPinned: true }, translate('wa.movedToast')) },
  ];
  if (withPin) items.push(waPinMenuItem(chat, onChanged));
  if (chat.inboxPlace) {
    items.push({ icon: '⤺', label: translate('wa.removeFromInbox'), danger: true, onSelect: action({ inboxPlace: null }, translate('wa.removedToast')) });
  }
  return items;
}
