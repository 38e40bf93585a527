import { clientStore } from '../../core/store/clientStore';
import { openEventEditor } from '../../calls/meetingActions';
import { loadRooms } from '../../calls/loaders';
import { openNewSpaceDialog } from '../../groups/openNewSpaceDialog';
import { errorText, translate } from '../../frame/i18n';
import { postableConversations } from '../../frame/kit';
import { isDialogShown, openContextMenu, openOverlayFrom, showToast, type MenuItem } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { quickSearchKeys, quickSearchShortcut } from '../../frame/quick/platform';
import './quick.css';

/** The new-chat dialog, as the overlay. */
export function openComposeDialog(): void {
  void openOverlayFrom(
    () => import('../../conversations/compose/ComposeDialog'),
    (dialogs, close) => <dialogs.ComposeDialog onClose={close} />,
  );
}

/** Ctrl+K or Cmd+K (no Shift, no Alt) opens the new-chat dialog unless a dialog is shown. */
export function isComposeShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === 'k';
}

export function onComposeShortcut(event: KeyboardEvent): void {
  if (!isComposeShortcut(event) || isDialogShown()) return;
  event.preventDefault();
  openComposeDialog();
}

function openIssueTarget(issue: { id: string; conversationId: string | null }): void {
  navigate(issue.conversationId ? `/c/${issue.conversationId}?issue=${issue.id}` : `/asuntos?issue=${issue.id}`);
}

/** The create menu, read from the store's current data each time it opens. */
export function quickCreateItems(): MenuItem[] {
  const data = clientStore.getState().data;
  const calls = Boolean(data?.features?.calls);
  const mail = Boolean(data?.features?.mail);
  const postable = data ? postableConversations(data).length > 0 : false;
  const items: MenuItem[] = [
    { label: translate('groups.new'), icon: '▦', onSelect: () => openNewSpaceDialog() },
    {
      label: translate('issue.newTitle'),
      icon: '◆',
      disabled: !postable,
      onSelect: () =>
        void openOverlayFrom(
          () => import('../../tasks/NewIssueDialog'),
          (dialogs, close) => <dialogs.NewIssueDialog onClose={close} onCreated={openIssueTarget} />,
        ),
    },
  ];
  if (calls) {
    items.push(
      { label: translate('quick.roomLater'), icon: '🔗', onSelect: () => void openOverlayFrom(loadRooms, (rooms, close) => <rooms.NewRoomDialog onClose={close} />) },
      {
        label: translate('quick.roomNow'),
        icon: '🎥',
        onSelect: () => void loadRooms().then((rooms) => rooms.startInstantRoom(), (err: unknown) => showToast(errorText(err))),
      },
    );
  }
  items.push({ label: translate(calls ? 'quick.schedule' : 'cal.newTitle'), icon: '📅', onSelect: () => openEventEditor() });
  if (mail) {
    items.push({ label: translate('mail.bringOne'), icon: '✉', onSelect: () => void openOverlayFrom(() => import('../../mail/PickMailDialog'), (dialogs, close) => <dialogs.PickMailDialog onClose={close} />) });
  }
  items.push(
    { divider: true },
    { label: translate('join.title'), icon: '⌗', onSelect: () => void openOverlayFrom(() => import('../../groups/JoinByCodeDialog'), (dialogs, close) => <dialogs.JoinByCodeDialog onClose={close} />) },
  );
  return items;
}

/** Opens the create menu below an element, its right edge 236 px in from the element's. */
export function openQuickMenu(element: Element): void {
  const rect = element.getBoundingClientRect();
  openContextMenu(rect.right - 236, rect.bottom + 4, quickCreateItems());
}

export function QuickActions() {
  const label = translate('dms.new');
  return (
    <div className="quick-actions" role="group">
      <button
        type="button"
        className="icon-btn quick-compose"
        aria-label={label}
        title={`${label} (${quickSearchShortcut()})`}
        aria-keyshortcuts={quickSearchKeys()}
        onClick={openComposeDialog}
      >
        ✎
      </button>
      <button type="button" className="btn small quick-create" aria-haspopup="menu" onClick={(event) => openQuickMenu(event.currentTarget)}>
        ＋ {translate('quick.create')}
      </button>
    </div>
  );
}
