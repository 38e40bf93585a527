// The one context menu of a conversation, shared by the sidebar rows, lists, home cards and the
// conversation's own head. Each entry is a small function of the conversation placed by `ENTRIES`;
// the other features' entries take their places between them.
import type { Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { maxGridPanes } from '../../frame/grid/paneKeys';
import { isWideScreen } from '../../frame/grid/hooks';
import { getOpenPanes, openPane } from '../../frame/grid/paneGridStore';
import { errorText, translate } from '../../frame/i18n';
import { conversationUrl, copyText, currentConversationId } from '../../frame/kit';
import { byPlace, conversationMenuEntries, conversationMenuPlace as place } from '../../frame/extensions';
import { showToast, type MenuItem } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { quietMenuItems } from '../quiet/quietMenuItems';
import { linkPreviewMenuItem } from '../links/linkPreviewMenu';
import { markUnread } from '../view/markUnread';

const failed = (err: unknown) => void showToast(errorText(err));
const divider: MenuItem = { divider: true };

/** Unread messages and mentions of the conversation and of each of its threads. */
export function treeUnreadTotal(c: Conversation, all: readonly Conversation[]): number {
  let total = (c.unread ?? 0) + (c.unreadMentions ?? 0);
  for (const t of all) if (t.parentId === c.id && t.deriveKind !== 'side') total += (t.unread ?? 0) + (t.unreadMentions ?? 0);
  return total;
}

type Entry = (c: Conversation) => MenuItem[];

const openEntries: Entry = (c) => [
  { label: translate('menu.open'), icon: '↗', onSelect: () => navigate(`/c/${c.id}`) },
  { label: translate('menu.openTab'), icon: '⧉', onSelect: () => void window.open(conversationUrl(c.id), '_blank', 'noopener,noreferrer') },
];

const splitEntry: Entry = (c) => {
  const current = currentConversationId();
  const panes = getOpenPanes();
  if (!isWideScreen() || panes.includes(c.id) || current === c.id) return [];
  return [{ label: translate(panes.length >= maxGridPanes ? 'split.openReplace' : 'split.open'), icon: '⊞', onSelect: () => void openPane(c.id, current) }];
};

const pinTopEntry: Entry = (c) => [
  divider,
  {
    label: translate(c.pinnedAt ? 'menu.unpinTop' : 'menu.pinTop'),
    icon: '📌',
    onSelect: () => void clientStore.setConversationPrefs(c.id, { pinned: !c.pinnedAt }).catch(failed),
  },
];

const readEntry: Entry = (c) => {
  const all = clientStore.getState().data?.conversations ?? [];
  if (treeUnreadTotal(c, all) > 0) {
    return [{ label: translate('menu.markRead'), icon: '✓', onSelect: () => void clientStore.markTreeRead(c.id).then(() => showToast(translate('toast.markedRead')), failed) }];
  }
  return [
    {
      label: translate('menu.markUnreadConv'),
      icon: '●',
      disabled: (c.lastMessageSeq ?? 0) <= (c.historyFromSeq ?? 0),
      onSelect: () => void markUnread(c.id, c.lastMessageSeq ?? 0).then(() => showToast(translate('toast.markedUnread')), failed),
    },
  ];
};

const copyLinkEntry: Entry = (c) => [
  divider,
  {
    label: translate('menu.copyLink'),
    icon: '🔗',
    onSelect: () => void copyText(conversationUrl(c.id)).then((copied) => copied && showToast(translate('toast.linkCopied'))),
  },
];

function leave(c: Conversation): void {
  if (!window.confirm(translate('chat.leaveConfirm'))) return;
  const me = clientStore.getState().data?.me.id;
  if (me) clientStore.removeMember(c.id, me).then(() => navigate('/'), failed);
}

const leaveEntry: Entry = (c) => (c.kind === 'direct' ? [] : [divider, { label: translate('menu.leave'), icon: '⎋', danger: true, onSelect: () => leave(c) }]);

/** Link previews and reminders go after quiet time. */
const linkEntries: Entry = (c) => [divider, linkPreviewMenuItem(c)];

const ENTRIES: readonly { order: number; items: Entry }[] = [
  { order: place.open, items: openEntries },
  { order: place.split, items: splitEntry },
  { order: place.pinTop, items: pinTopEntry },
  { order: place.read, items: readEntry },
  { order: place.quiet, items: quietMenuItems },
  { order: place.links, items: linkEntries },
  { order: place.copyLink, items: copyLinkEntry },
  { order: place.leave, items: leaveEntry },
];

export function conversationMenuItems(c: Conversation): MenuItem[] {
  const ctx = { conversation: c };
  const contributed = conversationMenuEntries.entries(ctx).map((e) => ({ order: e.order, items: () => [e.item(ctx)] }));
  return byPlace(ENTRIES, contributed).flatMap((entry) => entry.items(c));
}
