// The meeting entries of a conversation's "+" menu. The dialogs load on first use.
import { translate } from '../frame/i18n';
import { openOverlayFrom, type MenuItem } from '../frame/overlays';
import { openEventEditor } from './calendar/eventOpeners';

export function openNewMeetingDialog(conversationId: string, scheduled = false): Promise<void> {
  return openOverlayFrom(
    () => import('./NewMeetingDialog'),
    (dialogs, close) => <dialogs.NewMeetingDialog conversationId={conversationId} scheduled={scheduled} onClose={close} />,
  );
}

export function meetingMenuItems(conversationId: string): MenuItem[] {
  return [
    { label: translate('meet.nowTitle'), icon: '📹', onSelect: () => void openNewMeetingDialog(conversationId) },
    { label: translate('meet.laterTitle'), icon: '📅', onSelect: () => void openNewMeetingDialog(conversationId, true) },
    {
      label: translate('bar.newEvent'),
      icon: '🗓',
      onSelect: () => openEventEditor({ conversationId }),
    },
  ];
}
