import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { formatWhen } from '../../frame/text/scheduleTimes';
import { askNotificationPermission } from '../quiet/notificationPermission';

/** Sets a reminder and says when it is due; a failure shows as a toast. */
export async function createMessageReminder(conversationId: string, date: Date, messageId?: string | null, note?: string | null): Promise<void> {
  try {
    await clientStore.createReminder({ conversationId, messageId: messageId ?? null, note: note || null, remindAt: date.toISOString() });
    showToast(translate('toast.reminderSet', { when: formatWhen(date) }));
    askNotificationPermission();
  } catch (error) {
    showToast(errorText(error));
  }
}
