// What calls and the calendar put on the other features' screens: the meetings of a conversation's
// "+" menu, of its menu (on its rows, cards and head) and of a message's menu. The dialogs load on
// first use.
import {
  composerPlusEntries, composerPlusPlace, conversationMenuEntries, conversationMenuPlace, messageMenuEntries, messageMenuPlace, titleFromMessage,
} from '../frame/extensions';
import { translate } from '../frame/i18n';
import { openOverlayFrom } from '../frame/overlays';
import { openEventEditor } from './calendar/eventOpeners';

function openNewMeetingDialog(conversationId: string, scheduled = false): void {
  void openOverlayFrom(
    () => import('./NewMeetingDialog'),
    (dialogs, close) => <dialogs.NewMeetingDialog conversationId={conversationId} scheduled={scheduled} onClose={close} />,
  );
}

export function installCallContributions(): void {
  composerPlusEntries.add({
    id: 'calls.meetingNow',
    order: composerPlusPlace.meetingNow,
    item: ({ conversation }) => ({ label: translate('meet.nowTitle'), icon: '📹', onSelect: () => openNewMeetingDialog(conversation.id) }),
  });
  composerPlusEntries.add({
    id: 'calls.meetingLater',
    order: composerPlusPlace.meetingLater,
    item: ({ conversation }) => ({ label: translate('meet.laterTitle'), icon: '📅', onSelect: () => openNewMeetingDialog(conversation.id, true) }),
  });
  composerPlusEntries.add({
    id: 'calls.event',
    order: composerPlusPlace.event,
    item: ({ conversation }) => ({ label: translate('bar.newEvent'), icon: '🗓', onSelect: () => openEventEditor({ conversationId: conversation.id }) }),
  });
  conversationMenuEntries.add({
    id: 'calls.meeting',
    order: conversationMenuPlace.meeting,
    when: ({ conversation }) => conversation.canPost !== false,
    item: ({ conversation }) => ({ label: translate('menu.meeting'), icon: '📅', onSelect: () => openEventEditor({ conversationId: conversation.id }) }),
  });
  messageMenuEntries.add({
    id: 'calls.meetingFromMessage',
    order: messageMenuPlace.meeting,
    when: (ctx) => ctx.canPost,
    items: (ctx) => [
      {
        label: translate('menu.meeting'),
        icon: '📅',
        onSelect: () => openEventEditor({ conversationId: ctx.conversation.id, originMessageId: ctx.message.id, defaultTitle: titleFromMessage(ctx) }),
      },
    ],
  });
}
