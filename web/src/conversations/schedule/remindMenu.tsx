// A reminder about a message from its menu: a preset time at once, or any time in the dialog, which is
// fetched when first opened.
import type { Conversation, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { openOverlayFrom, type MenuItem } from '../../frame/overlays';
import { formatWeekdayTime, whenPresets } from '../../frame/text/scheduleTimes';
import { createMessageReminder } from './createReminder';
import { bodyNote } from './reminderText';

export function remindMenuItem(conversation: Conversation, message?: Message | null): MenuItem {
  const items: MenuItem[] = whenPresets().map((p) => ({
    label: p.label,
    hint: formatWeekdayTime(p.date),
    onSelect: () => void createMessageReminder(conversation.id, p.date, message?.id, bodyNote(message)),
  }));
  items.push({ divider: true });
  items.push({ label: translate('when.custom'), onSelect: () => void openOverlayFrom(() => import('./reminders'), (dialog, close) => <dialog.ReminderDialog conv={conversation} message={message} onClose={close} />) });
  return { label: translate('menu.remind'), icon: '⏰', items };
}
