// The actions of a shared item's card: reply where the user can post, ask its sharer privately, forward
// to other chats, and a menu with the link and, on my own cards, removing the card (and its comments) for everyone.
import type { Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import type { MenuItem } from '../../frame/overlays';
import { type CardActions, openSharedForward } from '../../mail';
import { askPrivately } from '../threads/privateReply';
import { copyMessageLink, failedToast } from './messageActions';

export interface CardContext {
  /** The shared item the card shows. */
  emailId: string;
  canPost: boolean;
  meId: string | undefined;
  /** In a direct chat the other person is already the private place. */
  direct: boolean;
  onReply?: (m: Message) => void;
}

function deleteCardForAll(m: Message): void {
  if (!window.confirm(translate('card.deleteConfirm'))) return;
  clientStore.deleteMessage(m.id).catch(failedToast);
}

export function cardActions(m: Message, c: CardContext): CardActions {
  const onReply = c.onReply;
  const reply = c.canPost && onReply ? () => onReply(m) : undefined;
  const forward = () => openSharedForward(c.emailId);
  const replyPrivately = m.authorId && m.authorId !== c.meId && !c.direct ? () => void askPrivately(m) : undefined;
  const menu = (): MenuItem[] => [
    ...(reply ? [{ label: translate('menu.reply'), icon: '↩', onSelect: reply }] : []),
    ...(replyPrivately ? [{ label: translate('preply.action'), icon: '✉', onSelect: replyPrivately }] : []),
    { label: translate('card.forward'), icon: '↪', onSelect: forward },
    { divider: true },
    { label: translate('menu.copyLink'), icon: '🔗', onSelect: () => void copyMessageLink(m) },
    ...(m.authorId === c.meId ? [{ divider: true }, { label: translate('card.deleteAll'), icon: '🗑', danger: true, onSelect: () => deleteCardForAll(m) }] : []),
  ];
  return { ...(reply ? { reply } : {}), ...(replyPrivately ? { replyPrivately } : {}), forward, menu };
}
