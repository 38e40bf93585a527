// The menu a message opens from its "⋯" button, on right click or a long press; one small function per
// group of items, joined in the order the menu shows them.
import { quickReactions, reactionActionEmoji } from '../../core/contract/constants';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { copyText, personById, firstName } from '../../frame/kit';
import { showToast, type MenuItem } from '../../frame/overlays';
import {
  copyFullMessage, copyMessageLink, deleteWithConfirm, isTextMessage, isViewOnce, mailtoUrl, markUnreadFrom, outsideForwardText, shownBody,
  slackForwardText, togglePin, whatsappShareUrl,
} from './messageActions';
import { askPrivately } from '../threads/privateReply';
import { openReactionPicker } from './reactionPicker';
import { reactToMessage } from './reactions';
import { remindMenuItem } from '../schedule/remindMenu';
import { threadsAllowed } from '../threads/threads';
import { messageTopicMenu } from '../topics/topicMenus';
import { clientStore } from '../../core/store/clientStore';
import { byPlace, messageMenuEntries, messageMenuPlace } from '../../frame/extensions';
import { messageActionContext } from './messageActionContext';

export interface MessageSelection {
  ids: ReadonlySet<string>;
  forwardable: number;
  deletable: number;
  toggle: (m: Message) => void;
  clear: () => void;
  forward: () => void;
  copy: () => void;
  remove: () => void;
}

export interface MessageMenuContext {
  data: Bootstrap;
  conversation: Conversation;
  canReact: boolean;
  actions: boolean;
  /** Selection is offered here (not in an embedded view nor the assistant's chat). */
  selectable: boolean;
  /** The view is a side chat shown inside another conversation. */
  embedded: boolean;
  pinned: (m: Message) => boolean;
  selection: MessageSelection;
  onReply: (m: Message) => void;
  onEdit: (m: Message) => void;
  onForward: (m: Message) => void;
  /** Quotes the message in the assistant's side panel, where the view offers it. */
  onAskQx?: (m: Message) => void;
  /** Open the thread and side-chat dialogs about a message; absent where branches are not started (embedded views). */
  onDerive?: (m: Message) => void;
  onSideChat?: (m: Message) => void;
}

type Group = (m: Message, at: { x: number; y: number }, c: MessageMenuContext) => MenuItem[];

const divider: MenuItem = { divider: true };
const mine = (m: Message, c: MessageMenuContext) => m.authorId === c.data.me.id;

const hintOf = (emoji: string, actions: boolean) =>
  !actions ? undefined : emoji === reactionActionEmoji.look ? translate('react.lookHint') : emoji === reactionActionEmoji.done ? translate('react.doneHint') : undefined;

const selectionGroup: Group = (m, _at, { selection }) => {
  if (selection.ids.size < 2 || !selection.ids.has(m.id)) return [];
  return [
    ...(selection.forwardable > 0
      ? [
          { label: translate('sel.menuForward', { n: selection.forwardable }), icon: '↪', onSelect: selection.forward },
          { label: translate('sel.menuCopy', { n: selection.forwardable }), icon: '⧉', onSelect: selection.copy },
        ]
      : []),
    ...(selection.deletable > 0 ? [{ label: translate('sel.menuDelete', { n: selection.deletable }), icon: '🗑', danger: true, onSelect: selection.remove }] : []),
    { label: translate('qxs.clearSel'), icon: '✕', onSelect: selection.clear },
    divider,
  ];
};

const reactGroup: Group = (m, _at, { canReact, actions }) => {
  if (!canReact) return [];
  const react = (emoji: string) => void reactToMessage(m, emoji, true, { actions });
  const row = document.querySelector(`[data-mid="${CSS.escape(m.id)}"]`)?.getBoundingClientRect();
  const picker = row ? { x: row.left + 48, y: row.bottom - 4 } : { x: 80, y: 200 };
  return [
    {
      label: translate('react.menu'),
      icon: '☺',
      items: [
        ...quickReactions.map((emoji) => ({ label: emoji, hint: hintOf(emoji, actions), onSelect: () => react(emoji) })),
        divider,
        { label: translate('react.more'), onSelect: () => openReactionPicker(picker.x, picker.y, react, { quick: true, actions }) },
      ],
    },
  ];
};

const replyGroup: Group = (m, _at, { canReact, onReply }) => (canReact ? [{ label: translate('menu.reply'), icon: '↩', onSelect: () => onReply(m) }] : []);

const privateGroup: Group = (m, _at, c) => {
  if (mine(m, c) || !m.authorId || c.conversation.kind === 'direct') return [];
  const first = firstName(personById(c.data, m.authorId)?.name);
  return [{ label: translate('preply.action'), hint: translate('menu.hintDm', { name: first }), icon: '✉', onSelect: () => void askPrivately(m) }];
};

const selectGroup: Group = (m, _at, { selectable, selection, onAskQx }) => {
  if (!selectable || !isTextMessage(m) || !shownBody(m)) return [];
  const selected = selection.ids.has(m.id);
  return [
    ...(onAskQx ? [{ label: translate('qxs.ask'), icon: '✨', onSelect: () => onAskQx(m) }] : []),
    { label: translate(selected ? 'qxs.clearSel' : 'qxs.select'), hint: translate('qxs.selectHint'), icon: '☑', onSelect: () => (selected ? selection.clear() : selection.toggle(m)) },
  ];
};

const branchGroup: Group = (m, _at, c) => [
  divider,
  ...(c.onDerive && threadsAllowed(c.data, c.conversation)
    ? [{ label: translate('menu.derive'), hint: translate('menu.hintThread'), icon: '💬', onSelect: () => c.onDerive?.(m) }]
    : []),
  ...(c.onSideChat ? [{ label: translate('side.ask'), hint: translate('menu.hintSide'), icon: '🔒', onSelect: () => c.onSideChat?.(m) }] : []),
];

const copyGroup: Group = (m) => [
  divider,
  { label: translate('chat.copyFullMessage'), icon: '⧉', onSelect: () => void copyFullMessage(m) },
  { label: translate('menu.copyLink'), icon: '🔗', onSelect: () => void copyMessageLink(m) },
];

const keepGroup: Group = (m, _at, c) => {
  const pinned = c.pinned(m);
  const topic = c.canReact && !c.embedded && isTextMessage(m) ? messageTopicMenu(m, clientStore.getState().topics[m.conversationId] ?? []) : null;
  return [
    divider,
    ...(c.canReact ? [{ label: translate(pinned ? 'menu.unpin' : 'menu.pin'), icon: '📌', onSelect: () => togglePin(m, pinned) }] : []),
    ...(topic ? [topic] : []),
    remindMenuItem(c.conversation, m),
    { label: translate('menu.markUnread'), icon: '●', onSelect: () => markUnreadFrom(m) },
  ];
};

// What is made from a message (a task, a meeting) comes from the features that make it; the group
// they share opens with one divider, for those who can post.
const planGroup: Group = (_m, _at, c) => (c.canReact ? [divider] : []);

/** The forward submenu: another conversation of the network, or an outside app. */
export function forwardMenuItem(data: Bootstrap, conversation: Conversation, m: Message, openForward: (m: Message) => void): MenuItem {
  const copyFor = (text: string, done: string) => void copyText(text).then((ok) => showToast(ok ? done : translate('chat.couldNotCopy')));
  return {
    label: translate('menu.forward'),
    icon: '↪',
    items: [
      { label: translate('fwd.brondix'), onSelect: () => openForward(m) },
      divider,
      { label: translate('fwd.whatsapp'), onSelect: () => void window.open(whatsappShareUrl(outsideForwardText(data, conversation, m)), '_blank', 'noopener,noreferrer') },
      { label: translate('fwd.slack'), onSelect: () => copyFor(slackForwardText(data, conversation, m), translate('toast.slackCopied')) },
      { label: translate('fwd.teams'), onSelect: () => copyFor(outsideForwardText(data, conversation, m), translate('toast.teamsCopied')) },
      { label: translate('fwd.email'), onSelect: () => location.assign(mailtoUrl(data, conversation, m)) },
    ],
  };
}

const forwardGroup: Group = (m, _at, c) => [
  { label: translate('menu.forwardChat'), icon: '↪', onSelect: () => c.onForward(m) },
  forwardMenuItem(c.data, c.conversation, m, c.onForward),
];

const ownGroup: Group = (m, _at, c) => {
  if (!mine(m, c)) return [];
  return [
    divider,
    ...(isTextMessage(m) ? [{ label: translate('menu.edit'), icon: '✎', onSelect: () => c.onEdit(m) }] : []),
    { label: translate('menu.delete'), icon: '🗑', danger: true, onSelect: () => deleteWithConfirm(m) },
  ];
};

const viewOnceMenu: Group = (m, _at, c) => [
  ...replyGroup(m, _at, c),
  remindMenuItem(c.conversation, m),
  { label: translate('menu.markUnread'), icon: '●', onSelect: () => markUnreadFrom(m) },
  ...(mine(m, c) ? [divider, { label: translate('menu.delete'), icon: '🗑', danger: true, onSelect: () => deleteWithConfirm(m) }] : []),
];

const place = messageMenuPlace;
const MENU: readonly { order: number; group: Group }[] = [
  { order: place.selection, group: selectionGroup },
  { order: place.react, group: reactGroup },
  { order: place.reply, group: replyGroup },
  { order: place.select, group: selectGroup },
  { order: place.privately, group: privateGroup },
  { order: place.branch, group: branchGroup },
  { order: place.copy, group: copyGroup },
  { order: place.keep, group: keepGroup },
  { order: place.plan, group: planGroup },
  { order: place.forward, group: forwardGroup },
  { order: place.own, group: ownGroup },
];

/** No divider at either end nor two in a row: groups that add nothing leave no gap. */
export function tidyDividers(items: readonly MenuItem[]): MenuItem[] {
  const out: MenuItem[] = [];
  for (const item of items) {
    if (item.divider && (out.length === 0 || out[out.length - 1].divider)) continue;
    out.push(item);
  }
  if (out[out.length - 1]?.divider) out.pop();
  return out;
}

export function messageMenuItems(m: Message, at: { x: number; y: number }, context: MessageMenuContext): MenuItem[] {
  if (isViewOnce(m)) return viewOnceMenu(m, at, context);
  const ctx = messageActionContext(m, context.data, context.canReact, context.embedded, context.conversation);
  const contributed = ctx ? messageMenuEntries.entries(ctx).map((entry) => ({ order: entry.order, group: () => entry.items(ctx) })) : [];
  return tidyDividers(byPlace(MENU, contributed).flatMap(({ group }) => group(m, at, context)));
}
