import type { Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { conversationUrl, copyText } from '../frame/kit';
import { Modal, openOverlay, showToast, type MenuItem } from '../frame/overlays';
import { navigate } from '../frame/router';
import { quietMenuItems } from './quietMenuItems';

const failed = (err: unknown) => showToast(errorText(err));

function treeUnreadTotal(c: Conversation, all: readonly Conversation[]): number {
  let total = (c.unread ?? 0) + (c.unreadMentions ?? 0);
  for (const t of all) if (t.parentId === c.id && t.deriveKind !== 'side') total += (t.unread ?? 0) + (t.unreadMentions ?? 0);
  return total;
}

function confirmLeave(c: Conversation): void {
  openOverlay((close) => (
    <Modal title={translate('menu.leave')} onClose={close}>
      <p>{translate('chat.leaveConfirm')}</p>
      <div className="modal-actions">
        <button type="button" className="btn" onClick={close}>
          {translate('common.cancel')}
        </button>
        <button
          type="button"
          className="btn danger"
          onClick={() => {
            close();
            const me = clientStore.getState().data?.me.id;
            if (!me) return;
            clientStore.removeMember(c.id, me).then(() => navigate('/'), failed);
          }}
        >
          {translate('menu.leave')}
        </button>
      </div>
    </Modal>
  ));
}

/** The context menu of a conversation, wherever it is listed. */
export function conversationMenuItems(c: Conversation): MenuItem[] {
  const url = conversationUrl(c.id);
  const all = clientStore.getState().data?.conversations ?? [];
  const items: MenuItem[] = [
    { label: translate('menu.open'), icon: '↗', onSelect: () => navigate(`/c/${c.id}`) },
    { label: translate('menu.openTab'), icon: '⧉', onSelect: () => void window.open(url, '_blank', 'noopener,noreferrer') },
    { divider: true },
    {
      label: translate(c.pinnedAt ? 'menu.unpinTop' : 'menu.pinTop'),
      icon: '📌',
      onSelect: () => void clientStore.setConversationPrefs(c.id, { pinned: !c.pinnedAt }).catch(failed),
    },
    treeUnreadTotal(c, all) > 0
      ? {
          label: translate('menu.markRead'),
          icon: '✓',
          onSelect: () => void clientStore.markTreeRead(c.id).then(() => showToast(translate('toast.markedRead')), failed),
        }
      : {
          label: translate('menu.markUnreadConv'),
          icon: '●',
          disabled: (c.lastMessageSeq ?? 0) <= (c.historyFromSeq ?? 0),
          onSelect: () =>
            void clientStore.markUnread(c.id, c.lastMessageSeq ?? 0).then(() => showToast(translate('toast.markedUnread')), failed),
        },
    ...quietMenuItems(c),
    { divider: true },
    {
      label: translate('menu.copyLink'),
      icon: '🔗',
      onSelect: () => {
        void copyText(url).then((copied) => {
          if (copied) showToast(translate('toast.linkCopied'));
        });
      },
    },
  ];
  if (c.kind !== 'direct') items.push({ divider: true }, { label: translate('menu.leave'), icon: '⎋', danger: true, onSelect: () => confirmLeave(c) });
  return items;
}
