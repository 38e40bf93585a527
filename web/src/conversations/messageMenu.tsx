// The menu a message opens on right click or a long press.
import { quickReactions, reactionActionEmoji } from '../core/contract/constants';
import type { Conversation, Message } from '../core/entities';
import { translate } from '../frame/i18n';
import type { MenuItem } from '../frame/overlays';
import { openReactionPicker, reactToMessage } from './reactions';
import { remindMenuItem } from './reminders';

export interface MessageMenuContext {
  conversation: Conversation;
  canReact: boolean;
  actions: boolean;
  onReply: (m: Message) => void;
}

const hintOf = (emoji: string, actions: boolean) =>
  !actions ? undefined : emoji === reactionActionEmoji.look ? translate('react.lookHint') : emoji === reactionActionEmoji.done ? translate('react.doneHint') : undefined;

export function messageMenuItems(m: Message, at: { x: number; y: number }, { conversation, canReact, actions, onReply }: MessageMenuContext): MenuItem[] {
  const items: MenuItem[] = [];
  if (canReact) {
    const react = (emoji: string) => void reactToMessage(m, emoji, true, { actions });
    items.push({
      label: translate('react.menu'),
      icon: '☺',
      items: [
        ...quickReactions.map((emoji) => ({ label: emoji, hint: hintOf(emoji, actions), onSelect: () => react(emoji) })),
        { divider: true },
        { label: translate('react.more'), onSelect: () => openReactionPicker(at.x, at.y, react, { quick: true, actions }) },
      ],
    });
    items.push({ label: translate('menu.reply'), icon: '↩', onSelect: () => onReply(m) });
  }
  items.push(remindMenuItem(conversation, m));
  return items;
}
