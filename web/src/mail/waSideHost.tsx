// What a WhatsApp chat offers the assistant's side panel. Each action first checks that the chat is still
// the one the latest render showed and may still be seen; a private chat gets nothing done.
import type { SidePanelHost } from '../assistant';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { ensureNotesConversation } from './ensureNotesConversation';
import { openWaOverlayAsync } from './WaPrivacyBoundary';
import type { WaCheck, WaChatRef } from '../frame/privacy/waPrivacyGuard';
import { loadNewIssueDialog } from '../tasks';
import { reminderDialog } from '../frame/extensions';

/**
 * `composer` gives where a draft goes in the chat itself, or null when the account cannot reply from
 * here: then the draft is copied for the user to paste in WhatsApp.
 */
export function waSideHost(chat: WaChatRef, chatName: string, guard: () => WaCheck, composer?: () => ((text: string) => void) | null): SidePanelHost {
  const visible = () => clientStore.isWaChatVisible(chat.accountId, chat.jid);
  return {
    useDraft(text) {
      const ok = guard();
      if (!ok()) return;
      const put = composer?.();
      if (put) {
        put(text);
        return;
      }
      void copyText(text).then((copied) => {
        if (copied && ok() && visible()) showToast(translate('wa.copiedDraft'));
      });
    },
    async task({ title, due }) {
      const ok = guard();
      if (!ok()) return;
      const { NewIssueDialog } = await loadNewIssueDialog();
      if (!ok()) return;
      await openWaOverlayAsync(chat, (close) => <NewIssueDialog defaultTitle={title} defaultDue={due} onClose={close} />);
    },
    async reminder({ title, due }) {
      const ok = guard();
      if (!ok()) return;
      try {
        const notes = await ensureNotesConversation();
        if (!ok() || !notes) return;
        const loadReminderDialog = reminderDialog.get();
        if (!loadReminderDialog) return;
        const ReminderDialog = await loadReminderDialog();
        if (!ok()) return;
        const note = title ? `${chatName}: ${title}` : chatName;
        await openWaOverlayAsync(chat, (close) => <ReminderDialog conv={notes} defaultNote={note} defaultDate={due} onClose={close} />);
      } catch (error) {
        if (ok() && visible()) showToast(errorText(error));
      }
    },
  };
}
